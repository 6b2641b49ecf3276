#pragma once
// The text pages of the seven vouchers: cash deposit (62), cash withdrawal (63), receipt (67),
// payment (68), journal (69), debit note (70) and credit note (71). One voucher (File1 with its
// File2 lines, or a deposit's File4 notes) becomes a page file of 36-line pages in the company's
// print folder ("RptRVWP.txt", ... ; the 5x6 pitch adds "5" before ".txt"), sent to the text
// printer when it is written whole.
//
// The 8x6 pitch lays everything on 80 columns. The 5x6 pitch sets the heading in 50 columns
// and sends the body's 75-column lines in condensed print (byte 15 before each, byte 18 back to
// normal at the end).
//
// Pages run on the shared TextPager: the heading (7 lines on the first page, 5 on the next),
// the body's party lines, the column head, the rows, and at a page turn a footer of the
// voucher's foot height with the carried-forward sums and "Page No"; the next page brings the
// sums forward under its column head when they are above 0. A row's account name longer than
// its column goes on in lines of its own; when the page fills before the name ends, the page
// turns and the rest prints under the B/F line, the last row included.

#include <QString>
#include <cstdint>

namespace printing {

enum class VoucherPitch { Wide8x6, Narrow5x6 };

// The page file name of the voucher kind ("" for a kind without text pages).
QString VoucherTextFileName(int docId, VoucherPitch pitch);

// Prints the voucher file1Id of kind docId. Without a Frmt1 row of the kind: "Please define
// settings of Voucher printing." and nothing written. A voucher without its rows writes nothing
// and shows nothing. Returns the page file's path when it was written (and sent), else "".
QString PrintVoucherText(int docId, std::int32_t file1Id, VoucherPitch pitch);
// The two pitches by name: PrintVoucherText at 8x6 and at 5x6.
QString PrintVoucher8X6(int docId, std::int32_t file1Id);
QString PrintVoucher5X6(int docId, std::int32_t file1Id);

} // namespace printing
