/*
 * Gives a document type number its short ledger code. The table lists the numbers under each code;
 * the first call of GetDocType spreads it into a vector indexed by number plus one, and each call
 * then needs only a range check and an index.
 */
#include "lib/DocType.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lib {

namespace {

struct CodeRow {
    const char* code;
    std::initializer_list<int> ids;
};

// Searched in this order; the first row that lists a number gives its code.
const CodeRow kRows[] = {
    {"OPBL", {-1}},
    {"PURC", {1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225}},
    {"SALE", {2, 5, 7, 14, 87, 93, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 146, 148,
              161, 162, 163, 165, 210, 224}},
    {"MRNS", {3, 9, 78, 88, 94, 125, 126, 127, 132, 166, 167, 168, 169, 172, 199}},
    {"DLCH", {4, 10, 79, 89, 95, 128, 129, 130, 131, 133, 149, 152, 156, 157, 158, 159, 171, 173}},
    {"SLRT", {11, 80, 90, 96, 142}},
    {"PRRT", {12, 81, 91, 97}},
    {"RCPT", {15, 67, 136, 160, 175}},
    {"PMNT", {16, 68}},
    {"EXSTK", {52, 83, 101, 103}},
    {"SHSTK", {53, 82, 100, 102}},
    {"CSDP", {62}},
    {"CSWT", {63}},
    {"JV", {64, 69, 138, 139}},
    {"DRNT", {65, 70, 137, 154}},
    {"CRNT", {66, 71}},
    {"GDM", {72, 73}},
    {"BILL", {75, 76}},
    {"QTN", {77}},
    {"OPSTK", {84, 85, 98, 99, 202}},
    {"OPD", {140}},
    {"MCONV", {200, 201}},
    {"TRANS", {183, 184, 204, 205}},
    {"PATTI", {220}},
    {"TR-6", {176}},
    {"TROut", {191, 193}},
    {"TRIn", {192, 194}},
};

} // namespace

QString GetDocType(int docId)
{
    // Every listed number's code, made once: a ledger asks for each of its rows.
    static const std::vector<QString> codes = [] {
        int last = 0;
        for (const CodeRow& row : kRows)
            for (int id : row.ids)
                last = std::max(last, id);
        // The highest listed number is 225, so the vector has 227 places: -1 goes to index 0 and
        // 225 to index 226.
        std::vector<QString> byId(std::size_t(last) + 2);   // [0] is -1
        for (const CodeRow& row : kRows)
            for (int id : row.ids)
                if ((id < 17 || id > 48) && byId[std::size_t(id + 1)].isNull())
                    byId[std::size_t(id + 1)] = QString::fromLatin1(row.code);
        return byId;
    }();
    if (docId < -1 || std::size_t(docId + 1) >= codes.size())
        return QString();
    // A number within the range that no row lists, such as 74, gives the null string its place was
    // created with.
    return codes[std::size_t(docId + 1)];
}

} // namespace lib
