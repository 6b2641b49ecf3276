/*
 * Finds, reads, checks and writes report templates kept as JSON files. LoadTemplate turns a report
 * name into a path, templateText brings the file's text from memory or disk, and TemplateFromText
 * hands back the template last parsed for that path or has TemplateFromJson parse it through
 * Reader and templateOf. Two static maps keyed by path carry this between calls: one holds texts
 * with their file stamps, the other parsed templates. templateJson is the way back and must write
 * keys that templateOf accepts, so the two have to change together.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <optional>
#include <sys/stat.h>
#include <time.h>

namespace report {

namespace {

const QString kSuffix = QStringLiteral(".rpt.json");

// Reads one JSON object of a template, refusing keys it does not know, so a misspelt key
// is reported instead of silently dropped.
class Reader {
public:
    Reader(const QJsonObject& obj, QString where, QString path)
        : obj_(obj), where_(std::move(where)), path_(std::move(path))
    {
    }

    // Checks this object's own keys and not those of nested objects, so the reader of a nested
    // object needs its own call. A key newly read by templateOf must also be added to the matching
    // list, or templates that use it are refused.
    void allow(std::initializer_list<const char*> keys) const
    {
        for (auto it = obj_.begin(); it != obj_.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == QLatin1String(k);
            if (!known)
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }

    // True for a key whose value is null as well, whereas the getters below treat null like a
    // missing key and return the default.
    bool has(const char* key) const { return obj_.contains(QLatin1String(key)); }
    QJsonValue value(const char* key) const { return obj_.value(QLatin1String(key)); }

    QString text(const char* key, const QString& def = QString()) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return def;
        if (v.isString())
            return v.toString();
        // Long texts (queries) may be given as an array of lines.
        if (v.isArray()) {
            // The array ["SELECT a", "FROM b"] becomes two lines joined by a newline, so a line
            // comment in a query ends where its array item ends.
            QStringList lines;
            for (const QJsonValue& l : v.toArray()) {
                if (!l.isString())
                    fail(QStringLiteral("\"%1\" must be text or a list of texts").arg(QLatin1String(key)));
                lines << l.toString();
            }
            return lines.join(QLatin1Char('\n'));
        }
        fail(QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
    }

    double number(const char* key, double def) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return def;
        // Negative numbers are refused here for widths, margins and font size alike; a narrower
        // range, such as the font size's, is checked by the caller.
        if (!v.isDouble() || v.toDouble() < 0)
            fail(QStringLiteral("\"%1\" must be a number not below 0").arg(QLatin1String(key)));
        return v.toDouble();
    }

    bool boolean(const char* key, bool def) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return def;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    QJsonArray array(const char* key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        return v.toArray();
    }

    Reader object(const char* key) const
    {
        const QJsonValue v = value(key);
        // A missing object gives a reader over an empty one, so the caller reads its members
        // without a check and gets the default for each.
        if (v.isUndefined() || v.isNull())
            return Reader(QJsonObject(), where_ + QLatin1Char('.') + QLatin1String(key), path_);
        return objectOf(v, where_ + QLatin1Char('.') + QLatin1String(key));
    }

    Reader objectOf(const QJsonValue& v, const QString& where) const
    {
        // The failure is raised through a reader made for the item, so that the message names the
        // item's place and not its parent's.
        if (!v.isObject())
            Reader(QJsonObject(), where, path_).fail(QStringLiteral("must be an object"));
        return Reader(v.toObject(), where, path_);
    }

    // A reference to the reader's own copy, so begin() and end() of a loop over it belong to the
    // same object.
    const QJsonObject& raw() const { return obj_; }
    const QString& where() const { return where_; }

    [[noreturn]] void fail(const QString& what) const
    {
        // The three texts go in with one arg() call: a "%2" that happens to stand in a path or key
        // is then not taken for a placeholder.
        throw ReportError(QStringLiteral("The report template %1 is not valid: %2%3.")
                              .arg(path_, where_.isEmpty() ? QString() : where_ + QStringLiteral(": "), what));
    }

private:
    // Held by value, because readers are built over temporaries such as the result of toObject().
    QJsonObject obj_;
    QString where_;
    QString path_;
};

Align alignOf(const Reader& r, const char* key, Align def)
{
    // A missing or blank value takes the caller's default, while "auto" gives Align::Auto even
    // where that default is another one, as for heading lines.
    const QString v = r.text(key).trimmed().toLower();
    if (v.isEmpty())
        return def;
    if (v == QLatin1String("left"))
        return Align::Left;
    if (v == QLatin1String("center") || v == QLatin1String("centre"))
        return Align::Center;
    if (v == QLatin1String("right"))
        return Align::Right;
    if (v == QLatin1String("auto"))
        return Align::Auto;
    r.fail(QStringLiteral("\"%1\" must be left, center, right or auto").arg(QLatin1String(key)));
}

QString alignName(Align a)
{
    switch (a) {
    case Align::Left: return QStringLiteral("left");
    case Align::Center: return QStringLiteral("center");
    case Align::Right: return QStringLiteral("right");
    // Auto leaves the switch for the return below, which also serves a value without a case. An
    // alignment added to the enum needs a case here and a name in alignOf, or it is saved as
    // "auto".
    case Align::Auto: break;
    }
    return QStringLiteral("auto");
}

TextStyle styleOf(const Reader& r)
{
    const QString v = r.text("style").trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("normal"))
        return TextStyle::Normal;
    if (v == QLatin1String("bold"))
        return TextStyle::Bold;
    if (v == QLatin1String("title"))
        return TextStyle::Title;
    if (v == QLatin1String("small"))
        return TextStyle::Small;
    r.fail(QStringLiteral("\"style\" must be normal, bold, title or small"));
}

QString styleName(TextStyle s)
{
    switch (s) {
    case TextStyle::Bold: return QStringLiteral("bold");
    case TextStyle::Title: return QStringLiteral("title");
    case TextStyle::Small: return QStringLiteral("small");
    case TextStyle::Normal: break;
    }
    return QStringLiteral("normal");
}

bool validPaper(const QString& paper)
{
    static const QStringList papers{QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                                    QStringLiteral("Letter"), QStringLiteral("Legal")};
    return papers.contains(paper, Qt::CaseInsensitive);
}

// Gives a name accepted by validPaper its one spelling: "a4" becomes "A4" and "LETTER" becomes
// "Letter". Run it after that check, since it upper-cases an unknown name without complaint.
QString canonicalPaper(const QString& paper)
{
    if (paper.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Letter");
    if (paper.compare(QLatin1String("legal"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Legal");
    return paper.toUpper();
}

// A list of text lines: each a text, or an object of text, style, align and when.
QList<TextLine> textLinesOf(const Reader& parent, const char* key, Align defaultAlign)
{
    QList<TextLine> out;
    const QJsonArray list = parent.array(key);
    for (int i = 0; i < list.size(); ++i) {
        TextLine line;
        line.align = defaultAlign;
        // A plain text keeps TextLine's own style and takes the alignment of its list: centred in
        // a heading, left in a group's footer lines.
        if (list[i].isString()) {
            line.text = list[i].toString();
        } else {
            // The place for messages is built from the parent's, as in "groups[0].footerLines[1]";
            // at the top of the file there is no parent place and so no dot.
            const QString prefix = parent.where().isEmpty() ? QString() : parent.where() + QLatin1Char('.');
            const Reader h = parent.objectOf(list[i], QStringLiteral("%1%2[%3]").arg(prefix, QLatin1String(key)).arg(i));
            h.allow({"text", "style", "align", "when"});
            line.text = h.text("text");
            line.when = h.text("when").trimmed();
            line.style = styleOf(h);
            line.align = alignOf(h, "align", defaultAlign);
        }
        out << line;
    }
    return out;
}

QJsonArray textLinesJson(const QList<TextLine>& lines)
{
    QJsonArray out;
    for (const TextLine& l : lines) {
        // Written as an object with its alignment even when a plain text would do, because the
        // default alignment depends on the list the line is read back into.
        QJsonObject line{{QStringLiteral("text"), l.text},
                         {QStringLiteral("style"), styleName(l.style)},
                         {QStringLiteral("align"), alignName(l.align)}};
        if (!l.when.isEmpty())
            line.insert(QStringLiteral("when"), l.when);
        out.append(line);
    }
    return out;
}

} // namespace

// Reduces a name or path to the bare report name: "reports\RptActMst.rpt", "RptActMst.rpt.json"
// and "RptActMst" all give "RptActMst". Both kinds of slash count on every platform, and the later
// of the two positions is the cut; when neither occurs both are -1 and nothing is cut. The letter
// case stays as the caller wrote it. The result can be empty, as for ".rpt", which SaveTemplate
// checks for.
QString BaseReportName(const QString& reportName)
{
    QString name = reportName.trimmed();
    const int cut = int(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name.endsWith(kSuffix, Qt::CaseInsensitive))
        name.chop(kSuffix.size());
    else if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString DefaultTemplateFolder()
{
    return sys::InProgramFolder(QStringLiteral("reports"));
}

// Returns a path in every case, whether or not a file is there: the name as spelt if it exists,
// else the first file that differs in case alone, else the name as spelt again. The caller has to
// find out whether it can be read.
QString TemplatePath(const QString& reportName, const QString& folder)
{
    const QDir dir(folder.isEmpty() ? DefaultTemplateFolder() : folder);
    const QString file = BaseReportName(reportName) + kSuffix;
    if (QFileInfo::exists(dir.filePath(file)) || !dir.exists())
        return dir.filePath(file);
    // Callers spell some names with another case than the file has.
    const QStringList entries = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& e : entries) {
        if (e.compare(file, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return dir.filePath(file);
}

namespace {

// What tells a template file's text unchanged without reading it: its identity, size and
// times, trusted only when it was last changed well before it was read (a file changed twice
// within the clock's tick, with the same size, keeps its times).
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool regular = false;   // only a regular file's text is kept

    static std::optional<FileStamp> Of(const QString& path, const TemplateLook* looked)
    {
        // Declared outside the block because looked may point into it until the return.
        std::optional<TemplateLook> now;
        // A look is used for the very path it was taken of. LoadTemplate passes the same look on
        // to its second try, where the path may be another file's; without this test that file
        // would get the first one's stamp.
        if (!looked || looked->path != path) {
            now = LookAtTemplate(path);
            if (!now)
                return std::nullopt;
            looked = &*now;
        }
        // Filled by position, so the order must stay that of the fields above.
        return FileStamp{looked->dev, looked->ino, looked->size, looked->mtime, looked->ctime, looked->regular};
    }

    bool operator==(const FileStamp& o) const
    {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        // A stamp that is not of a regular file equals nothing, not even itself, so such a text is
        // read again on each call.
        return regular && o.regular && dev == o.dev && ino == o.ino && size == o.size && same(mtime, o.mtime) &&
               same(ctime, o.ctime);
    }

    // Changed at least two seconds before `t`.
    bool SettledBefore(const timespec& t) const
    {
        // Compares whole seconds and so errs on the side of reading again. A file changed at 100.9
        // and read at 102.1 is not settled (102 < 102 fails); read at 103.0 it is (102 < 103), a
        // gap of just over two seconds.
        const auto before = [&t](const timespec& a) { return a.tv_sec + 2 < t.tv_sec; };
        return before(mtime) && before(ctime);
    }
};

// What templateText remembers of one path: the text, the stamp it was read under and the time of
// that read, against which the stamp's own times are judged.
struct ReadTemplateFile {
    FileStamp stamp;
    timespec readAt{};
    QByteArray json;
};

// The template file's text: read again only when its stamp changed or was not yet settled
// when it was read. nullopt when there is no such file.
std::optional<QByteArray> templateText(const QString& path, const TemplateLook* looked)
{
    static QHash<QString, ReadTemplateFile> known;
    const std::optional<FileStamp> stamp = FileStamp::Of(path, looked);
    if (!stamp) {
        // Forgets the text of a file that has gone or can't be looked at, so the map does not hold
        // on to it.
        known.remove(path);
        return std::nullopt;
    }
    const auto it = known.constFind(path);
    // The stamp must match and must have been settled at the time of the earlier read. A template
    // saved and loaded at once is therefore kept but read again on the next call; once a read
    // happens long enough after the save, later calls are answered from memory.
    if (it != known.constEnd() && it->stamp == *stamp && it->stamp.SettledBefore(it->readAt))
        return it->json;
    timespec readAt{};
    // The wall clock, since file times are compared with it, and taken before the read: a later
    // time could make a change during the read look settled.
    clock_gettime(CLOCK_REALTIME, &readAt);
    QFile f(path);
    // The file was there a moment ago, so failing to open it is an error with its reason, not the
    // nullopt that lets the caller treat the template as missing.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ReportError(QStringLiteral("The report template %1 cannot be read: %2.").arg(path, f.errorString()));
    // Read in one piece of the file's size (a template is a few kilobytes).
    const qint64 size = f.size();
    // A size of 0 can also mean a file that does not report one, so the text is then read to its
    // end.
    const QByteArray json = size > 0 ? f.read(size) : f.readAll();
    // The stamp taken before reading: a change while reading gives another one next time.
    known.insert(path, ReadTemplateFile{*stamp, readAt, json});
    return json;
}

} // namespace

// Takes the identity, size and times of the file without opening it. Links are followed, so the
// look describes the file a link leads to. A stat that fails for another reason than a missing
// file gives nullopt too.
std::optional<TemplateLook> LookAtTemplate(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // Filled by position: the order must match the members of TemplateLook.
    return TemplateLook{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, S_ISREG(st.st_mode)};
}

std::optional<ReportTemplate> LoadTemplate(const QString& reportName, const QString& folder)
{
    return LoadTemplate(reportName, folder, nullptr);
}

std::optional<ReportTemplate> LoadTemplate(const QString& reportName, const QString& folder, const TemplateLook* looked)
{
    // The file of the name as spelt is looked for first, without listing the folder.
    const QString base = BaseReportName(reportName);
    QString path = QDir(folder.isEmpty() ? DefaultTemplateFolder() : folder).filePath(base + kSuffix);
    std::optional<QByteArray> json = templateText(path, looked);
    // Now the slower way: TemplatePath may list the folder for a file spelt with another case. If
    // it finds none it returns the first path again, and the second try gives nullopt as well.
    if (!json) {
        path = TemplatePath(reportName, folder);
        json = templateText(path, looked);
        if (!json)
            return std::nullopt;
    }
    // The template is named after the caller's spelling, not after that of the file found.
    return TemplateFromText(*json, base, path);
}

ReportTemplate TemplateFromText(const QByteArray& json, const QString& name, const QString& where)
{
    // A report run again reads the same text: it is read once, and again when it changes.
    struct Read {
        QByteArray json;
        QString name;
        ReportTemplate tpl;
    };
    static QHash<QString, Read> known;
    const auto it = known.constFind(where);
    // The whole text is compared, so an edited file is parsed again even though its path is the
    // same. The name counts too because it becomes part of the template. The result is returned by
    // value, and a caller changing its copy leaves the kept one as it was.
    if (it != known.constEnd() && it->json == json && it->name == name)
        return it->tpl;
    ReportTemplate tpl = TemplateFromJson(json, name, where);
    // Reached when parsing succeeded; a text that throws is not kept and reports its mistake again
    // on the next load.
    known.insert(where, Read{json, name, tpl});
    return tpl;
}

namespace {
// Declared ahead because TemplateFromJson and TemplateToJson call them before their bodies, which
// also call themselves for subreports.
ReportTemplate templateOf(const Reader& top, const QString& name, bool sub);
QJsonObject templateJson(const ReportTemplate& t, bool sub);
} // namespace

ReportTemplate TemplateFromJson(const QByteArray& json, const QString& name, const QString& where)
{
    const QString path = where.isEmpty() ? name : where;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        // Tell the line, which is what someone editing the file looks for.
        const int line = int(json.left(err.offset).count('\n')) + 1;
        throw ReportError(QStringLiteral("The report template %1 is not valid JSON: %2 at line %3.")
                              .arg(path, err.errorString())
                              .arg(line));
    }
    if (!doc.isObject())
        throw ReportError(QStringLiteral("The report template %1 is not valid: it must hold one object.").arg(path));

    // The file's own name is the report's name; a "name" inside is only informative.
    return templateOf(Reader(doc.object(), QString(), path), name, false);
}

namespace {

// One template object: the report's, or one of its subreports (which has no page, page
// footer or subreports of its own, and whose "name" is what callers find it by).
ReportTemplate templateOf(const Reader& top, const QString& name, bool sub)
{
    // The shorter list refuses "page", "pageFooter" and "subreports" inside a subreport, which
    // also keeps the recursion below to one level.
    if (sub)
        top.allow({"name", "title", "source", "heading", "headingOnEveryPage", "columns", "fields", "groups", "totals",
                   "emptyText"});
    else
        top.allow({"name", "title", "page", "source", "heading", "headingOnEveryPage", "columns", "fields", "groups",
                   "totals", "pageFooter", "emptyText", "subreports"});

    ReportTemplate t;
    // Subreports are read with an empty name and so take the one in their object; the report
    // itself keeps the name passed in unless that is empty.
    t.name = name.isEmpty() ? top.text("name").trimmed() : name;
    t.title = top.text("title");
    const QString prefix = top.where().isEmpty() ? QString() : top.where() + QLatin1Char('.');
    if (sub) {
        if (t.name.isEmpty())
            top.fail(QStringLiteral("\"name\" is missing"));
        // A subreport's defaults, set before its keys are read so that those given can replace
        // them: one bold title line, shown once, and no text when it is empty. The page footers
        // stay cleared, as no key of a subreport sets them.
        t.heading = {TextLine{QStringLiteral("{Title}"), TextStyle::Bold, Align::Left}};
        t.headingOnEveryPage = false;
        t.pageFooterLeft.clear();
        t.pageFooterRight.clear();
        t.emptyText.clear();
    }

    // In a subreport this reads an empty object and yields the defaults, which the parent's page
    // replaces once templateOf returns.
    const Reader page = top.object("page");
    page.allow({"paper", "orientation", "margins", "fontSize"});
    t.page.paper = page.text("paper", t.page.paper).trimmed();
    if (!validPaper(t.page.paper))
        page.fail(QStringLiteral("\"paper\" must be A3, A4, A5, Letter or Legal"));
    t.page.paper = canonicalPaper(t.page.paper);
    const QString orientation = page.text("orientation", QStringLiteral("portrait")).trimmed().toLower();
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        page.fail(QStringLiteral("\"orientation\" must be portrait or landscape"));
    t.page.landscape = orientation == QLatin1String("landscape");
    const Reader margins = page.object("margins");
    margins.allow({"left", "top", "right", "bottom"});
    // Each side falls back by itself: a template giving just "left" keeps the other three
    // defaults.
    t.page.margins = QMarginsF(margins.number("left", t.page.margins.left()), margins.number("top", t.page.margins.top()),
                               margins.number("right", t.page.margins.right()),
                               margins.number("bottom", t.page.margins.bottom()));
    t.page.fontSize = page.number("fontSize", t.page.fontSize);
    if (t.page.fontSize < 4 || t.page.fontSize > 36)
        page.fail(QStringLiteral("\"fontSize\" must be from 4 to 36"));

    // Tested first because object() treats a missing key as an empty object, and the message would
    // then speak of a missing "connection".
    if (!top.has("source"))
        top.fail(QStringLiteral("it has no \"source\""));
    const Reader src = top.object("source");
    src.allow({"connection", "attach", "sql", "orderBy", "eachRow"});
    t.source.connection = src.text("connection").trimmed();
    t.source.sql = src.text("sql").trimmed();
    t.source.eachRow = src.text("eachRow").trimmed();
    if (t.source.connection.isEmpty())
        src.fail(QStringLiteral("\"connection\" is missing"));
    if (t.source.sql.isEmpty())
        src.fail(QStringLiteral("\"sql\" is missing"));
    const Reader attach = src.object("attach");
    // The keys here are names chosen by the template, so there is no allow() list; just the values
    // are checked, each of which has to be the text naming a connection.
    for (auto it = attach.raw().begin(); it != attach.raw().end(); ++it) {
        if (!it.value().isString())
            attach.fail(QStringLiteral("\"%1\" must name a connection").arg(it.key()));
        t.source.attach.insert(it.key(), it.value().toString().trimmed());
    }
    for (const QJsonValue& v : src.array("orderBy")) {
        if (!v.isString())
            src.fail(QStringLiteral("\"orderBy\" must be a list of field names"));
        // Entries are trimmed but not compared with the query's columns, which are not known while
        // a template is read; BuildRowQuery does that.
        t.source.orderBy << v.toString().trimmed();
    }

    // A report without the key gets an empty heading, whatever the struct started with; a
    // subreport without it keeps the title line set above.
    if (top.has("heading") || !sub)
        t.heading = textLinesOf(top, "heading", Align::Center);
    t.headingOnEveryPage = top.boolean("headingOnEveryPage", t.headingOnEveryPage);

    // Reads "columns" and "fields" alike, as both hold the same kind of object. An item's place in
    // messages looks like "columns[2]", or "subreports[0].columns[2]" within a subreport.
    auto columnsOf = [&top, &prefix](const char* key) {
        QList<Column> out;
        const QJsonArray list = top.array(key);
        for (int i = 0; i < list.size(); ++i) {
            const Reader c = top.objectOf(list[i], QStringLiteral("%1%2[%3]").arg(prefix, QLatin1String(key)).arg(i));
            c.allow({"field", "caption", "width", "align", "format", "dateFormat", "total", "sumOf", "blankWhenZero", "wrap"});
            Column col;
            col.field = c.text("field").trimmed();
            if (col.field.isEmpty())
                c.fail(QStringLiteral("\"field\" is missing"));
            // The field's name stands in when no caption is given, whereas a caption of "" stays
            // blank.
            col.caption = c.text("caption", col.field);
            col.width = c.number("width", 0);
            col.align = alignOf(c, "align", Align::Auto);
            col.format = c.text("format").trimmed();
            col.dateFormat = c.text("dateFormat").trimmed();
            col.total = c.boolean("total", false);
            col.sumOf = c.text("sumOf").trimmed();
            col.blankWhenZero = c.boolean("blankWhenZero", false);
            col.wrap = c.boolean("wrap", false);
            out << col;
        }
        return out;
    };
    t.columns = columnsOf("columns");
    t.fields = columnsOf("fields");

    const QJsonArray groups = top.array("groups");
    for (int i = 0; i < groups.size(); ++i) {
        const Reader g = top.objectOf(groups[i], QStringLiteral("%1groups[%2]").arg(prefix).arg(i));
        g.allow({"field", "sortBy", "header", "footer", "footerLines", "newPage", "when", "net"});
        Group grp;
        grp.field = g.text("field").trimmed();
        if (grp.field.isEmpty())
            g.fail(QStringLiteral("\"field\" is missing"));
        grp.sortBy = g.text("sortBy").trimmed();
        grp.header = g.text("header");
        grp.footer = g.text("footer");
        grp.footerLines = textLinesOf(g, "footerLines", Align::Left);
        grp.newPage = g.boolean("newPage", false);
        grp.when = g.text("when").trimmed();
        const QJsonArray net = g.array("net");
        if (!net.isEmpty()) {
            // A missing or empty list means no net; otherwise exactly two texts are needed, the
            // debit column first. The size is tested before the items, so the second is not asked
            // for in a list of one.
            if (net.size() != 2 || !net[0].isString() || !net[1].isString())
                g.fail(QStringLiteral("\"net\" must name a debit and a credit column"));
            grp.net = {net[0].toString().trimmed(), net[1].toString().trimmed()};
        }
        t.groups << grp;
    }

    const QJsonValue totals = top.value("totals");
    // Two forms are accepted: true or false sets whether totals show and leaves the label alone,
    // while an object may set both. {"label": "Net"} changes the label and shows the totals, since
    // "show" is then true by default.
    if (totals.isBool()) {
        t.totals = totals.toBool();
    } else if (!totals.isUndefined() && !totals.isNull()) {
        const Reader tr = top.object("totals");
        tr.allow({"show", "label"});
        t.totals = tr.boolean("show", true);
        t.totalsLabel = tr.text("label", t.totalsLabel);
    }

    // Once the key is present both sides come from it, so a side left out becomes empty instead of
    // keeping its default.
    if (top.has("pageFooter")) {
        const Reader pf = top.object("pageFooter");
        pf.allow({"left", "right"});
        t.pageFooterLeft = pf.text("left");
        t.pageFooterRight = pf.text("right");
    }
    t.emptyText = top.text("emptyText", t.emptyText);

    const QJsonArray subs = top.array("subreports");
    for (int i = 0; i < subs.size(); ++i) {
        ReportTemplate s = templateOf(top.objectOf(subs[i], QStringLiteral("subreports[%1]").arg(i)), QString(), true);
        // Names are compared without case, as callers look them up: "Dues" and "dues" clash. The
        // test comes before the append, or the subreport would find itself.
        if (FindSubreport(t, s.name))
            top.fail(QStringLiteral("two subreports are named \"%1\"").arg(s.name));
        // A subreport has no page of its own, so it takes its parent's, which has been read by
        // now.
        s.page = t.page;
        t.subreports.push_back(std::move(s));
    }
    return t;
}

} // namespace

QByteArray TemplateToJson(const ReportTemplate& t)
{
    return QJsonDocument(templateJson(t, false)).toJson(QJsonDocument::Indented);
}

namespace {

// Builds the object that templateOf reads back. Many settings are left out where the reader would
// supply the same value, which keeps the file short; those whose default may differ are written
// even when empty or false.
QJsonObject templateJson(const ReportTemplate& t, bool sub)
{
    QJsonObject top;
    top.insert(QStringLiteral("name"), t.name);
    top.insert(QStringLiteral("title"), t.title);

    const QMarginsF m = t.page.margins;
    // Left out for a subreport, along with the page footer and the subreports further down,
    // because templateOf refuses these keys there.
    if (!sub)
        top.insert(QStringLiteral("page"),
               QJsonObject{{QStringLiteral("paper"), t.page.paper},
                           {QStringLiteral("orientation"),
                            t.page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                           {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), m.left()},
                                                                   {QStringLiteral("top"), m.top()},
                                                                   {QStringLiteral("right"), m.right()},
                                                                   {QStringLiteral("bottom"), m.bottom()}}},
                           {QStringLiteral("fontSize"), t.page.fontSize}});

    QJsonObject src{{QStringLiteral("connection"), t.source.connection}, {QStringLiteral("sql"), t.source.sql}};
    if (!t.source.attach.isEmpty()) {
        QJsonObject attach;
        for (auto it = t.source.attach.begin(); it != t.source.attach.end(); ++it)
            attach.insert(it.key(), it.value());
        src.insert(QStringLiteral("attach"), attach);
    }
    if (!t.source.orderBy.isEmpty())
        src.insert(QStringLiteral("orderBy"), QJsonArray::fromStringList(t.source.orderBy));
    if (!t.source.eachRow.isEmpty())
        src.insert(QStringLiteral("eachRow"), t.source.eachRow);
    top.insert(QStringLiteral("source"), src);

    const QJsonArray heading = textLinesJson(t.heading);
    if (!heading.isEmpty())
        top.insert(QStringLiteral("heading"), heading);
    top.insert(QStringLiteral("headingOnEveryPage"), t.headingOnEveryPage);

    auto columnsJson = [](const QList<Column>& list) {
        QJsonArray out;
        for (const Column& c : list) {
            // The caption is written even when blank: without the key the reader would put the
            // field's name in its place.
            QJsonObject o{{QStringLiteral("field"), c.field}, {QStringLiteral("caption"), c.caption}};
            // Width 0 and Align::Auto are what columnsOf assumes for missing keys, so they need no
            // entry.
            if (c.width > 0)
                o.insert(QStringLiteral("width"), c.width);
            if (c.align != Align::Auto)
                o.insert(QStringLiteral("align"), alignName(c.align));
            if (!c.format.isEmpty())
                o.insert(QStringLiteral("format"), c.format);
            if (!c.dateFormat.isEmpty())
                o.insert(QStringLiteral("dateFormat"), c.dateFormat);
            if (c.total)
                o.insert(QStringLiteral("total"), true);
            if (!c.sumOf.isEmpty())
                o.insert(QStringLiteral("sumOf"), c.sumOf);
            if (c.blankWhenZero)
                o.insert(QStringLiteral("blankWhenZero"), true);
            if (c.wrap)
                o.insert(QStringLiteral("wrap"), true);
            out.append(o);
        }
        return out;
    };
    if (!t.columns.isEmpty())
        top.insert(QStringLiteral("columns"), columnsJson(t.columns));
    if (!t.fields.isEmpty())
        top.insert(QStringLiteral("fields"), columnsJson(t.fields));

    QJsonArray groups;
    for (const Group& g : t.groups) {
        QJsonObject o{{QStringLiteral("field"), g.field}};
        if (!g.sortBy.isEmpty())
            o.insert(QStringLiteral("sortBy"), g.sortBy);
        if (!g.header.isEmpty())
            o.insert(QStringLiteral("header"), g.header);
        if (!g.footer.isEmpty())
            o.insert(QStringLiteral("footer"), g.footer);
        if (!g.footerLines.isEmpty())
            o.insert(QStringLiteral("footerLines"), textLinesJson(g.footerLines));
        if (g.newPage)
            o.insert(QStringLiteral("newPage"), true);
        if (!g.when.isEmpty())
            o.insert(QStringLiteral("when"), g.when);
        // Anything but a pair is left out, as the reader would refuse the file for it.
        if (g.net.size() == 2)
            o.insert(QStringLiteral("net"), QJsonArray{g.net[0], g.net[1]});
        groups.append(o);
    }
    if (!groups.isEmpty())
        top.insert(QStringLiteral("groups"), groups);

    // Written in the object form so that the label survives even while the totals are hidden.
    top.insert(QStringLiteral("totals"),
               QJsonObject{{QStringLiteral("show"), t.totals}, {QStringLiteral("label"), t.totalsLabel}});
    if (!sub)
        top.insert(QStringLiteral("pageFooter"), QJsonObject{{QStringLiteral("left"), t.pageFooterLeft},
                                                             {QStringLiteral("right"), t.pageFooterRight}});
    // Likewise written when empty: an empty text is read as given, a missing key as the default.
    top.insert(QStringLiteral("emptyText"), t.emptyText);
    if (!sub && !t.subreports.empty()) {
        QJsonArray subs;
        for (const ReportTemplate& s : t.subreports)
            subs.append(templateJson(s, true));
        top.insert(QStringLiteral("subreports"), subs);
    }
    return top;
}

} // namespace

QString SaveTemplate(const ReportTemplate& tpl, const QString& folder)
{
    // Tests the bare name, since that makes the file name: a name such as "reports/" or ".rpt" is
    // not empty itself but leaves nothing to call the file.
    if (BaseReportName(tpl.name).isEmpty())
        throw ReportError(QStringLiteral("A report template without a name cannot be written."));
    const QString dir = folder.isEmpty() ? DefaultTemplateFolder() : folder;
    // Makes missing parent folders too, and succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        throw ReportError(QStringLiteral("The report folder %1 cannot be created.").arg(dir));
    const QString path = QDir(dir).filePath(BaseReportName(tpl.name) + kSuffix);
    WriteTemplateFile(tpl, path);
    return path;
}

void WriteTemplateFile(const ReportTemplate& tpl, const QString& path)
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file that commit() puts in place of the old one. If an
    // earlier step fails, the chain stops before commit() and the former template stays whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(TemplateToJson(tpl)) < 0 || !f.commit())
        throw ReportError(QStringLiteral("The report template %1 cannot be written: %2.").arg(path, f.errorString()));
}

// The pointer leads into tpl's own list: it holds while tpl lives and its subreports are not
// changed. Gives nullptr when no name matches.
const ReportTemplate* FindSubreport(const ReportTemplate& tpl, const QString& name)
{
    for (const ReportTemplate& s : tpl.subreports) {
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

// Builds a template without a file: "RptActMst.rpt" gives both the name and the title "RptActMst",
// and what is not set here keeps the struct's defaults. The checks of templateOf are not run, so
// an empty connection or query is not reported at this point.
ReportTemplate PlainTemplate(const QString& reportName, const QString& connection, const QString& sql)
{
    ReportTemplate t;
    t.name = BaseReportName(reportName);
    t.title = t.name;
    t.source.connection = connection;
    t.source.sql = sql;
    return t;
}

} // namespace report
