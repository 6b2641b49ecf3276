#include "platform/db/Journals.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace db {

namespace {

const QString kJournal = QStringLiteral("-journal");

// The magic number that ends a journal's record of its super-journal (SQLite's journal format).
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

bool samePath(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// SQLite's own test for a journal that holds nothing to roll back: its first byte is 0 (the
// header is written only when the commit has synced the journal, before the data file is
// touched) or it is empty. A journal that cannot be read counts as holding something.
bool blankJournal(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    char first = 0;
    const qint64 n = f.read(&first, 1);
    return n == 0 || (n == 1 && first == 0);
}

std::uint32_t bigEndian32(const QByteArray& b, qsizetype at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// The super-journal a journal names at its end (empty when none): the name, its length and
// checksum, then the magic number.
QString superJournalNamedBy(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const qint64 size = f.size();
    if (size < 16 || !f.seek(size - 16))
        return QString();
    const QByteArray tail = f.read(16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kJournalMagic, 8) != 0)
        return QString();
    const std::uint32_t len = bigEndian32(tail, 0);
    std::uint32_t sum = bigEndian32(tail, 4);
    if (len == 0 || qint64(len) > size - 16 || !f.seek(size - 16 - len))
        return QString();
    const QByteArray name = f.read(len);
    if (name.size() != qsizetype(len))
        return QString();
    for (char c : name)
        sum -= std::uint32_t(std::int32_t(static_cast<signed char>(c)));
    return sum == 0 ? QString::fromUtf8(name) : QString();
}

// The journals a super-journal lists (NUL-separated names; a kill may have cut the list).
QStringList journalsListedIn(const QString& superJournal)
{
    QFile f(superJournal);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& name : f.readAll().split('\0'))
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    return names;
}

QString dataFileOf(const QString& journal)
{
    return journal.endsWith(kJournal) ? journal.chopped(kJournal.size()) : QString();
}

// A data file opened and read (SQLite rolls a hot journal back) and held under its write lock,
// which is taken at once or not at all. Nothing is written; the lock goes with the object.
class Held {
public:
    explicit Held(const QString& path)
    {
        // Not a moment's wait: a file another computer is committing now keeps its journals.
        cn_.Open(path, false, 0);
        tr_.emplace(cn_);
    }
    const QString& path() const { return cn_.Path(); }

private:
    Connection cn_;
    std::optional<Transaction> tr_;
};

bool removeFile(const QString& path)
{
    return QFile::remove(path);
}

// A journal left after its file was read: removed when blank, under the file's lock.
int removeBlankJournal(const QString& journal)
{
    const QString file = dataFileOf(journal);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return 0;
    try {
        Held held(file);
        if (QFileInfo::exists(journal) && blankJournal(journal) && removeFile(journal))
            return 1;
    } catch (const DbError&) {
        // Locked by another computer now, or not a file that can be opened or written.
    }
    return 0;
}

int removeStaleSuperJournal(const QString& superJournal, const QString& firstFile)
{
    if (!QFileInfo(firstFile).isFile())
        return 0;
    int removed = 0;
    try {
        std::vector<std::unique_ptr<Held>> held;
        held.push_back(std::make_unique<Held>(firstFile));
        const QStringList journals = journalsListedIn(superJournal);
        for (const QString& journal : journals) {
            const QString file = dataFileOf(journal);
            if (file.isEmpty() || !QFileInfo(file).isFile())
                continue;
            bool already = false;
            for (const auto& h : held)
                already = already || samePath(h->path(), file);
            if (!already)
                held.push_back(std::make_unique<Held>(file));
        }
        // No commit uses the super-journal now: every file it could tie is locked here.
        bool needed = false;
        for (const QString& journal : journals) {
            if (!QFileInfo::exists(journal))
                continue;
            const QString file = dataFileOf(journal);
            if (!file.isEmpty() && QFileInfo(file).isFile() && blankJournal(journal) && removeFile(journal)) {
                ++removed;
                continue;
            }
            if (samePath(superJournalNamedBy(journal), superJournal))
                needed = true;   // a journal still to be rolled back relies on it
        }
        if (!needed && removeFile(superJournal))
            ++removed;
    } catch (const DbError&) {
        // A file locked by another computer now, or one that cannot be opened or written.
    }
    return removed;
}

} // namespace

int RemoveLeftoverJournals(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QStringList journals = dir.entryList({QStringLiteral("*") + kJournal}, QDir::Files | QDir::Hidden);
    static const QRegularExpression superName(QStringLiteral("^(.+)-mj[0-9A-Fa-f]{9}$"));
    QStringList supers;
    for (const QString& name : dir.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden))
        if (superName.match(name).hasMatch())
            supers << name;
    if (journals.isEmpty() && supers.isEmpty())
        return 0;
    int removed = 0;
    for (const QString& name : journals)
        removed += removeBlankJournal(dir.filePath(name));
    for (const QString& name : supers)
        removed += removeStaleSuperJournal(dir.filePath(name), dir.filePath(superName.match(name).captured(1)));
    return removed;
}

} // namespace db
