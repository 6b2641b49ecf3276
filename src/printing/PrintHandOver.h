#pragma once
// What an entry form hands to the printing of a document.

#include "lib/HandOver.h"

#include <QString>
#include <cstdint>

namespace printing {

struct PrintHandOver : lib::HandOver<PrintHandOver> {
    std::int32_t lngPrnTrnId = 0;   // the document to print
    QString strAmtInWords;          // its amount in words
    int intDocId = 0;               // its document type
};

} // namespace printing
