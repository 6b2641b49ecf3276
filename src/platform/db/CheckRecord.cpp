#include "platform/db/CheckRecord.h"

#include "platform/db/Damage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db::checkrecord {

namespace {

QByteArray StatText(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) +
           '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// The header is read through a connection of the engine's own: a descriptor of our own, closed,
// would drop the locks other connections of the process hold on the file.
QByteArray HeaderText(const QString& path)
{
    sqlite3* db = nullptr;
    QByteArray header;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* file = nullptr;
        char bytes[100];
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xRead(file, bytes, int(sizeof bytes), 0) == SQLITE_OK)
            header = QByteArray(bytes, int(sizeof bytes)).toHex();
    }
    sqlite3_close_v2(db);
    return header;
}

// The last field of an entry that is the file as its whole check found it.
const QByteArray kAsChecked = QByteArrayLiteral("checked");

// The clean closes noted while a CloseRecordBatch lives, by folder and file name; and how many
// batches live. Both under RecordMutex.
int g_closeBatches = 0;

Closes& HeldCloses()
{
    static auto* held = new Closes;   // never destroyed
    return *held;
}

// Each folder's record with the closes' entries, rewritten when any of them is new. Called
// under RecordMutex.
void WriteNow(const Closes& byFolder)
{
    for (const auto& [folder, entries] : byFolder) {
        CheckRecord rec = CheckRecord::Read(folder);
        bool changed = false;
        for (const auto& [name, e] : entries) {
            auto it = rec.entries.find(name);
            if (it != rec.entries.end() && it->second == e)
                continue;
            rec.entries[name] = e;
            changed = true;
        }
        if (changed)
            rec.Write(folder);
    }
}

} // namespace

QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

std::mutex& RecordMutex()
{
    static std::mutex* m = new std::mutex;   // never destroyed, as the registry
    return *m;
}

QString FolderOf(const QString& canonical)
{
    return QFileInfo(canonical).absolutePath();
}

// Read twice around the header, so that a write between the reads gives nothing.
FileIdentity Identify(const QString& path)
{
    const QByteArray before = StatText(path);
    if (before.isEmpty())
        return {};
    const QByteArray header = HeaderText(path);
    if (header.isEmpty() || StatText(path) != before)
        return {};
    return {before + ' ' + header};
}

bool HasJournal(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal"));
}

quint32 ChangeCounter(const QByteArray& identity)
{
    const QByteArray header = identity.mid(identity.lastIndexOf(' ') + 1);
    return header.size() >= 56 ? quint32(header.mid(48, 8).toUInt(nullptr, 16)) : 0;
}

QString CheckRecord::PathIn(const QString& folder)
{
    return folder + QLatin1Char('/') + CheckRecordName();
}

CheckRecord CheckRecord::Read(const QString& folder)
{
    CheckRecord r;
    QFile f(PathIn(folder));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3 && !(fields.size() == 4 && fields[3] == kAsChecked))
            continue;
        bool ok = false;
        const qint64 at = fields[1].toLongLong(&ok);
        if (ok && !fields[2].isEmpty())
            r.entries[QString::fromUtf8(fields[0])] = {at, fields[2], fields.size() == 4};
    }
    return r;
}

bool CheckRecord::Write(const QString& folder) const
{
    const QString path = PathIn(folder);
    if (entries.empty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QByteArray text;
    for (const auto& [name, e] : entries)
        text += name.toUtf8() + '\t' + QByteArray::number(e.checkedAt) + '\t' + e.identity +
                (e.asChecked ? QByteArray('\t' + kAsChecked) : QByteArray()) + '\n';
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

void WriteCloses(Closes byFolder)
{
    const std::lock_guard<std::mutex> lock(RecordMutex());
    if (g_closeBatches > 0) {
        for (auto& [folder, entries] : byFolder)
            for (auto& [name, e] : entries)
                HeldCloses()[folder][name] = std::move(e);
        return;
    }
    WriteNow(byFolder);
}

void WriteChecks(const Closes& byFolder)
{
    const std::lock_guard<std::mutex> lock(RecordMutex());
    WriteNow(byFolder);
}

} // namespace db::checkrecord

namespace db {

using namespace checkrecord;

CloseRecordBatch::CloseRecordBatch()
{
    const std::lock_guard<std::mutex> lock(RecordMutex());
    ++g_closeBatches;
}

CloseRecordBatch::~CloseRecordBatch()
{
    const std::lock_guard<std::mutex> lock(RecordMutex());
    if (--g_closeBatches > 0)
        return;
    Closes held;
    held.swap(HeldCloses());
    WriteNow(held);
}

} // namespace db
