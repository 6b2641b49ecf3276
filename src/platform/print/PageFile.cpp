/*
 * Collects converted lines in a memory buffer and hands them to an unbuffered file in blocks of
 * about 64 KB. Open resets the state, WriteLine fills the buffer, and Close writes the remainder,
 * so a short page file stays empty on disk until Close runs. The first failure latches failed_;
 * from then on nothing more is written, and Close reports it.
 */
#include "platform/print/PageFile.h"

namespace print {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char SingleByte(char16_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the code page agrees with Unicode. U+0080 to U+009F fall
    // through, match no table entry and become "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The index gives the byte: U+2019 stands at index 18, so it becomes 0x92.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return char(0x80 + i);
    return '?';
}

constexpr qsizetype kFlushAt = 64 * 1024;

} // namespace

QByteArray ToSingleByte(const QString& text)
{
    QByteArray out;
    AppendSingleByte(out, text);
    return out;
}

void AppendSingleByte(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    // One byte per UTF-16 unit is the most needed. A surrogate pair yields one byte for two units,
    // and the final truncate cuts the slack.
    out.resize(start + text.size());
    char* to = out.data() + start;
    const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            *to++ = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(from[i + 1])) {
            // A character outside the basic plane takes two units and is one "?".
            *to++ = '?';
            ++i;
        } else {
            *to++ = QChar::isSurrogate(c) ? '?' : SingleByte(c);
        }
    }
    out.truncate(to - out.data());
}

// Closes without writing buffer_: lines still held there are lost unless Close ran first.
PageFile::~PageFile()
{
    if (file_.isOpen())
        file_.close();
}

bool PageFile::Open(const QString& path)
{
    if (file_.isOpen())
        file_.close();
    buffer_.resize(0);
    buffer_.reserve(kFlushAt + 1024);
    failed_ = false;
    error_.clear();
    lines_ = 0;
    file_.setFileName(path);
    if (QFile::exists(path) && !QFile::remove(path)) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    return true;
}

// Keeps the first error text, since a later failure may only follow from it.
void PageFile::fail()
{
    if (!failed_) {
        failed_ = true;
        error_ = file_.errorString();
    }
}

void PageFile::WriteLine(const QString& line)
{
    if (failed_ || !file_.isOpen())
        return;
    AppendSingleByte(buffer_, line);
    buffer_ += "\r\n";
    // Counts lines accepted into the buffer, which may not be on disk yet.
    ++lines_;
    if (buffer_.size() >= kFlushAt) {
        if (file_.write(buffer_) != buffer_.size())
            fail();
        buffer_.resize(0);   // keeps its room for the next lines
    }
}

bool PageFile::Close()
{
    // A repeated Close gives the earlier outcome again.
    if (!file_.isOpen())
        return !failed_;
    if (!failed_ && !buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
        fail();
    buffer_.clear();
    if (!failed_ && !file_.flush())
        fail();
    file_.close();
    // QFile::close returns nothing, so its own failure is read from error().
    if (!failed_ && file_.error() != QFileDevice::NoError)
        fail();
    return !failed_;
}

} // namespace print
