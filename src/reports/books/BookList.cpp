#include "reports/books/BookList.h"
#include "platform/ui/ListColumns.h"

#include "reports/books/BookRuns.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "lib/WorkRunFill.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "lib/WorkTransaction.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "platform/report/ReportGlyphs.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace books {

void SetUpBookList(QTreeWidget* list, std::initializer_list<ListColumn> columns)
{
    QStringList captions;
    for (const ListColumn& c : columns)
        captions << QString::fromLatin1(c.caption);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    int i = 0;
    for (const ListColumn& c : columns) {
        list->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
        if (c.twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, ui::TwipsToPixels(c.twips));
        ++i;
    }
    ui::KeepListColumnsFitted(list);
}

bool PrintListInMode(QTreeWidget* list, const QRadioButton* text, const QRadioButton* graphics)
{
    if (text && text->isChecked())
        return printing::PrintLvw(list, printing::kLvwText, 0);
    if (graphics && graphics->isChecked())
        return printing::PrintLvw(list, printing::kLvwGraphics, 0);
    ui::MsgBox(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                              "Inkjet & other printers."),
               ui::vbInformation, QStringLiteral("Information message"));
    return false;
}

void BoldCells(QTreeWidgetItem* item, std::initializer_list<int> cols)
{
    for (int c : cols) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

QString BookLines::Table() const
{
    return QStringLiteral("ActLedg");
}

int BookLines::WriteAhead(int) const
{
    return BookRunFill::kFirstWindow;
}

int BookLines::Read(db::Connection& work, std::int64_t key, int limit, std::int64_t& after, int& lines,
                    std::vector<ListLine>* out)
{
    const std::vector<BookRow> rows = ReadBookRun(work, key, limit, after);
    for (const BookRow& r : rows)
        lines += Row(r, out);
    if (!rows.empty())
        after = rows.back().rowId;
    return int(rows.size());
}

ListLine::ListLine(int columns)
{
    text.reserve(columns);
    for (int c = 0; c < columns; ++c)
        text << QString();
}

namespace {

// The models of the book lists open now.
std::vector<BookListModel*>& LiveModels()
{
    static std::vector<BookListModel*> models;
    return models;
}

std::int64_t linesMade = 0, runRowsRead = 0;

// Runs a list kept, deleted a part at a time between the clerk's keys (all at once when the
// program ends).
class RunsBehind : public QObject {
public:
    static void Delete(std::int64_t key)
    {
        static RunsBehind* runs = new RunsBehind;
        runs->keys_.push_back(key);
        if (!runs->timer_.isActive())
            runs->timer_.start(0);
    }

private:
    RunsBehind()
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            timer_.stop();
            for (std::int64_t key : keys_)
                DeleteNow(key);
            keys_.clear();
        });
    }
    static void DeleteNow(std::int64_t key)
    {
        db::Connection& work = App::state().cnDataWork;
        if (work.IsOpen())
            lib::Attempt([&] { lib::DeleteWorkRun(work, QStringLiteral("ActLedg"), QStringLiteral("ActLedgId"), key); });
    }
    void Step()
    {
        db::Connection& work = App::state().cnDataWork;
        if (keys_.empty() || !work.IsOpen()) {
            keys_.clear();
            timer_.stop();
            return;
        }
        int gone = 0;
        if (lib::Attempt([&] {
                lib::WorkTransaction tr(work);
                gone = work.Execute(QStringLiteral("Delete from ActLedg where rowid in "
                                                   "(Select rowid from ActLedg where ActLedgId = ? limit ?)"),
                                    {keys_.front(), lib::WorkRunFill::kDeletePart});
                tr.Commit();
            }))
            gone = 0;   // left to the key's next taker, which deletes leftovers first
        if (gone == 0)
            keys_.erase(keys_.begin());
        if (keys_.empty())
            timer_.stop();
    }
    QTimer timer_;
    std::vector<std::int64_t> keys_;
};

} // namespace

struct BookListModel::Page {
    std::int64_t after = 0;        // the rowid of the row before the page (0: the run's first page)
    int firstLine = 0;
    int lines = 0;
    int rows = 0;
    bool end = false;              // the closing lines after the run's last row
    std::unique_ptr<RunLines> carried;    // what the lines before the page carry into it
};

struct BookListModel::Held {
    int page = -1;
    std::vector<ListLine> lines;
};

BookListModel::BookListModel(std::initializer_list<ListColumn> columns, std::function<void(const lib::LibError&)> failed,
                             QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), failed_(std::move(failed))
{
    LiveModels().push_back(this);
}

BookListModel::~BookListModel()
{
    std::erase(LiveModels(), this);
    DropKept();
}

std::int64_t BookListModel::LinesMade()
{
    return linesMade;
}

std::int64_t BookListModel::RowsRead()
{
    return runRowsRead;
}

void BookListModel::DropKept()
{
    if (fill_) {
        // Its earlier runs still to delete go behind with it.
        for (std::int64_t old : fill_->TakeDeletes())
            RunsBehind::Delete(old);
        fill_.reset();
    }
    if (kept_ && key_ != 0)
        RunsBehind::Delete(key_);
    kept_ = false;
}

bool BookListModel::KeepRun(std::int64_t key, std::unique_ptr<BookRunFill>& fill)
{
    if (key == 0)
        return false;
    for (BookListModel* m : LiveModels()) {
        if (m->key_ != key || !m->books_)
            continue;
        if (!m->kept_) {
            m->kept_ = true;
            if (fill && fill->Key() == key)
                m->fill_ = std::move(fill);
        }
        return true;
    }
    return false;
}

void BookListModel::DeleteBehind(std::int64_t key)
{
    if (key != 0)
        RunsBehind::Delete(key);
}

void BookListModel::Start(std::int64_t key, std::unique_ptr<RunLines> lines)
{
    beginResetModel();
    if (key != key_)
        DropKept();
    key_ = key;
    pages_.clear();
    held_.clear();
    tail_ = std::move(lines);
    books_ = dynamic_cast<const BookLines*>(tail_.get()) != nullptr;
    last_ = 0;
    rowsRead_ = 0;
    lines_ = 0;
    done_ = key == 0 || !tail_;
    endResetModel();
    Discover(1);
}

void BookListModel::Discover(int pages)
{
    std::vector<Page> found;
    int lines = 0;
    // The run's first page is shown at once: its lines are made as it is read, not read again.
    std::optional<Held> shown;
    // A part of the run that fails to be written ends the list once the rows before it are read.
    std::optional<lib::LibError> unwritten;
    const std::optional<lib::LibError> err = lib::Attempt([&] {
        for (int n = 0; !done_ && (pages < 0 || n < pages); ++n) {
            bool whole = true, failed = false;
            // A run still being written: the rows the list asks for are written first.
            if (lib::WorkRunFill* fill = lib::WorkRunFill::Of(tail_->Table(), key_)) {
                if (!fill->Failed() && !unwritten)
                    unwritten = lib::Attempt([&] {
                        if (pages < 0)
                            fill->FillAll();
                        else
                            fill->FillTo(rowsRead_ + tail_->WriteAhead(pageRows_));
                    });
                whole = fill->Whole();
                failed = fill->Failed();
            }
            Page p;
            p.after = last_;
            p.firstLine = lines_ + lines;
            p.carried = tail_->CopyLines();
            std::vector<ListLine>* out = nullptr;
            if (pages_.empty() && found.empty()) {
                shown.emplace();
                shown->page = 0;
                out = &shown->lines;
            }
            const int got = tail_->Read(App::state().cnDataWork, key_, pageRows_, last_, p.lines, out);
            runRowsRead += got;
            if (got > 0) {
                p.rows = got;
                lines += p.lines;
                rowsRead_ += got;
                found.push_back(std::move(p));
            } else if (out) {
                shown.reset();
            }
            if (got < pageRows_ && failed) {
                done_ = true;   // the run ended short (its box shown as it failed): no totals
            } else if (whole && got < pageRows_) {
                Page e;
                e.after = last_;
                e.firstLine = lines_ + lines;
                e.end = true;
                e.carried = tail_->CopyLines();
                e.lines = tail_->End(nullptr);
                lines += e.lines;
                found.push_back(std::move(e));
                done_ = true;
            }
        }
    });
    if (err) {
        done_ = true;
        failed_(*err);
    } else if (shown) {
        linesMade += std::int64_t(shown->lines.size());
        held_.push_back(std::move(*shown));
    }
    if (lines > 0) {
        beginInsertRows({}, lines_, lines_ + lines - 1);
        for (Page& p : found)
            pages_.push_back(std::move(p));
        lines_ += lines;
        endInsertRows();
    } else {
        for (Page& p : found)
            pages_.push_back(std::move(p));
    }
    if (unwritten && !tail_->WriteFailed(*unwritten))
        failed_(*unwritten);
}

void BookListModel::FetchAll()
{
    Discover(-1);
}

void BookListModel::More()
{
    // The further the clerk scrolls, the more at a time.
    if (!done_)
        Discover(std::clamp(int(pages_.size()) / 2, 1, 64));
}

int BookListModel::PageOf(int line) const
{
    const auto it = std::upper_bound(pages_.begin(), pages_.end(), line,
                                     [](int l, const Page& p) { return l < p.firstLine; });
    return int(it - pages_.begin()) - 1;
}

const std::vector<ListLine>& BookListModel::Lines(int page) const
{
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].page != page)
            continue;
        if (i + 1 != held_.size())
            std::rotate(held_.begin() + std::ptrdiff_t(i), held_.begin() + std::ptrdiff_t(i) + 1, held_.end());
        return held_.back().lines;
    }
    const Page& p = pages_[std::size_t(page)];
    Held h;
    h.page = page;
    std::unique_ptr<RunLines> lines = p.carried->CopyLines();
    if (auto err = lib::Attempt([&] {
            if (p.end) {
                lines->End(&h.lines);
                return;
            }
            std::int64_t after = p.after;
            int made = 0;
            runRowsRead += lines->Read(App::state().cnDataWork, key_, p.rows, after, made, &h.lines);
        }))
        h.lines.clear();   // the run gone from under the list: its lines show empty
    linesMade += std::int64_t(h.lines.size());
    if (int(held_.size()) >= kKeptPages)
        held_.erase(held_.begin());
    held_.push_back(std::move(h));
    return held_.back().lines;
}

void BookListModel::ForHeld(const std::function<void(const ListLine&)>& visit) const
{
    for (const Held& h : held_)
        for (const ListLine& l : h.lines)
            visit(l);
}

const ListLine* BookListModel::LineAt(int line) const
{
    if (line < 0 || line >= lines_)
        return nullptr;
    const int page = PageOf(line);
    const std::vector<ListLine>& lines = Lines(page);
    const int at = line - pages_[std::size_t(page)].firstLine;
    return at < int(lines.size()) ? &lines[std::size_t(at)] : nullptr;
}

QString BookListModel::Text(int line, int col) const
{
    const ListLine* l = col < 0 || col >= int(columns_.size()) ? nullptr : LineAt(line);
    return l ? l->text.value(col) : QString();
}

int BookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lines_;
}

int BookListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant BookListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_)
        return {};
    const int col = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[std::size_t(col)].align | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::ForegroundRole)
        return {};
    const ListLine* l = LineAt(index.row());
    if (!l)
        return {};
    switch (role) {
    case Qt::DisplayRole: return l->text.value(col);
    case Qt::FontRole:
        if (l->bold & (1u << col)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return (l->coloured & (1u << col)) ? QVariant(QColor(l->colour)) : QVariant();
    }
}

QVariant BookListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(columns_[std::size_t(section)].caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[std::size_t(section)].align | Qt::AlignVCenter);
    return {};
}

namespace {

// Paints a book list's cells from its lines: the selection or the row's background, then the
// text in the line's font and colour, from the glyphs its font keeps of texts shaped before
// (report::TextGlyphs: a list's particulars and amounts repeat from line to line), and cut
// with "..." where it is wider than its column (as a list item delegate shows it, without
// measuring each text again for its size).
class LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const BookListModel*>(index.model());
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Only a selected or hovered cell has a background of its own.
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
            QStyleOptionViewItem cell(option);
            cell.index = index;
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        }
        const ListLine* line = model->LineAt(index.row());
        const int col = index.column();
        if (!line || col >= int(line->text.size()))
            return;
        // Blanks at the end take no room (a text is placed by its ink's width): a cell of blanks
        // paints nothing.
        const QString& whole = line->text[col];
        qsizetype length = whole.size();
        while (length > 0 && whole[length - 1].isSpace())
            --length;
        if (length == 0)
            return;
        const QString text = length == whole.size() ? whole : whole.left(length);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        QColor colour = option.palette.color(group, QPalette::Text);
        if (option.state & QStyle::State_Selected)
            colour = option.palette.color(group, QPalette::HighlightedText);
        else if ((line->coloured >> col) & 1u)
            colour = QColor(line->colour);
        const bool bold = (line->bold >> col) & 1u;
        report::TextGlyphs& glyphs = Glyphs(option.font, bold);
        const QFont& font = bold ? bold_ : option.font;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect r = option.rect.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment align = model->Columns()[std::size_t(col)].align;
        const QPen pen = painter->pen();
        painter->setPen(colour);
        if (glyphs.Add(QRectF(r), align & Qt::AlignHorizontal_Mask, text)) {
            glyphs.Draw(*painter);
            painter->setPen(pen);
            return;
        }
        // A text the glyphs do not draw as they are (wider than its column, or of another
        // font): laid out here, and cut where it is too wide.
        QTextLayout layout(text, font, painter->device());
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        layout.endLayout();
        if (textLine.naturalTextWidth() > r.width()) {
            const QFont before = painter->font();
            painter->setFont(font);
            const QFontMetrics fm(font, painter->device());
            painter->drawText(r, int(Qt::AlignVCenter | (align & Qt::AlignHorizontal_Mask)) | Qt::TextSingleLine,
                              fm.elidedText(text, Qt::ElideRight, r.width()));
            painter->setFont(before);
        } else {
            const qreal width = textLine.naturalTextWidth();
            const qreal x = (align & Qt::AlignRight)     ? r.right() + 1 - width
                            : (align & Qt::AlignHCenter) ? r.left() + (r.width() - width) / 2
                                                         : r.left();
            const qreal y = r.top() + (r.height() - textLine.height()) / 2;
            layout.draw(painter, QPointF(x, y));
        }
        painter->setPen(pen);
    }

private:
    // The glyphs of the list's font, or of it in bold (each taken again when the font changes).
    report::TextGlyphs& Glyphs(const QFont& font, bool bold) const
    {
        auto& [of, glyphs] = bold ? boldGlyphs_ : plainGlyphs_;
        if (!glyphs || !(of == font)) {
            of = font;
            QFont f = font;
            if (bold) {
                f.setBold(true);
                bold_ = f;
            }
            glyphs = report::TextGlyphs::Of(f);
        }
        return *glyphs;
    }

    mutable QFont bold_;   // the list's font in bold (made when first needed)
    mutable std::pair<QFont, std::shared_ptr<report::TextGlyphs>> plainGlyphs_, boldGlyphs_;
};

} // namespace

void SetUpBookView(QTreeView* view, BookListModel* model)
{
    view->setModel(model);
    view->setItemDelegate(new LineDelegate(view));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAllColumnsShowFocus(true);
    view->setUniformRowHeights(true);
    int c = 0;
    for (const ListColumn& col : model->Columns()) {
        if (col.twips == 0)
            view->setColumnHidden(c, true);
        else
            view->setColumnWidth(c, ui::TwipsToPixels(col.twips));
        ++c;
    }
    // The columns fitted to the lines in view whenever lines come in or the view scrolls, once
    // for all that happens before the next turn of the event loop.
    auto pending = std::make_shared<bool>(false);
    const auto fitSoon = [view, pending] {
        if (*pending)
            return;
        *pending = true;
        QTimer::singleShot(0, view, [view, pending] {
            *pending = false;
            FitBookView(view);
        });
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fitSoon);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, fitSoon);
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, fitSoon);
    // The next pages as the scroll bar comes within a screen of its end (and while the lines
    // known do not fill the view).
    QScrollBar* bar = view->verticalScrollBar();
    const auto nearEnd = [model, bar] {
        if (!model->Done() && bar->value() >= bar->maximum() - bar->pageStep())
            model->More();
    };
    QObject::connect(bar, &QScrollBar::valueChanged, model, nearEnd);
    QObject::connect(bar, &QScrollBar::rangeChanged, model, nearEnd);
}

namespace {

// The widths of cells' texts in a font: for text of Latin letters, digits and signs the sum
// of its characters' advances (each asked of the font once; such text is not shaped into
// other glyphs, so no text is laid out), else the text measured whole.
class CharWidths {
public:
    explicit CharWidths(const QFont& font) : fm_(font) { advances_.fill(-1); }
    int Of(const QString& text)
    {
        qreal width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= 0x0300)
                return int(std::ceil(fm_.horizontalAdvance(text)));
            if (u >= advances_.size()) {
                width += fm_.horizontalAdvance(ch);
                continue;
            }
            qreal& a = advances_[u];
            if (a < 0)
                a = fm_.horizontalAdvance(ch);
            width += a;
        }
        return int(std::ceil(width));
    }

private:
    QFontMetricsF fm_;
    std::array<qreal, 256> advances_;
};

} // namespace

void FitBookView(QTreeView* view)
{
    auto* model = qobject_cast<BookListModel*>(view->model());
    if (!model)
        return;
    const int columns = model->columnCount();
    std::vector<int> widths(std::size_t(columns), 0);
    const QFontMetrics headerFm(view->header()->font());
    for (int c = 0; c < columns; ++c)
        widths[std::size_t(c)] = headerFm.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) +
                                 2 * headerFm.averageCharWidth();
    // The lines in view (a screen's worth when the view is not laid out yet) are made if they
    // are not, then every line the list holds is measured: nothing more is read.
    const int first = std::max(0, view->indexAt(QPoint(0, 0)).row());
    const int shown = std::max(view->viewport()->height() / std::max(1, view->fontMetrics().height()), 1) + 2;
    for (int r = first; r < std::min(model->rowCount(), first + std::max(shown, 40)); r += std::max(1, model->PageRows() / 2))
        model->Text(r, 0);
    model->Text(std::min(model->rowCount(), first + std::max(shown, 40)) - 1, 0);
    // The bold font the lines give (the list's own font bold, as the lines are painted).
    QFont bold = view->font();
    bold.setBold(true);
    CharWidths plainWidths(view->font()), boldWidths(bold);
    model->ForHeld([&](const ListLine& l) {
        for (int c = 0; c < columns && c < int(l.text.size()); ++c) {
            const QString& text = l.text[c];
            if (text.isEmpty() || view->isColumnHidden(c))
                continue;
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], ((l.bold >> c) & 1u ? boldWidths : plainWidths).Of(text));
        }
    });
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    for (int c = 0; c < columns; ++c) {
        if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
            continue;
        const int need = widths[std::size_t(c)] + margin;
        if (view->columnWidth(c) < need)
            view->setColumnWidth(c, need);
    }
    ui::WidenToColumns(ui::ListForm(view), view);
}

bool PrintBookInMode(QTreeView* view, BookListModel* model, const QRadioButton* text, const QRadioButton* graphics)
{
    if (!(text && text->isChecked()) && !(graphics && graphics->isChecked()))
        return PrintListInMode(nullptr, text, graphics);
    // The whole run, read once into a list the printing reads as it reads any list.
    model->FetchAll();
    QTreeWidget list;
    list.setObjectName(view->objectName());
    ui::SetTag(&list, ui::Tag(view));   // the headings the print takes
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    list.setHeaderLabels(captions);
    list.setRootIsDecorated(false);
    for (int c = 0; c < model->columnCount(); ++c) {
        list.headerItem()->setTextAlignment(c, model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        list.setColumnWidth(c, view->columnWidth(c));
        list.setColumnHidden(c, view->isColumnHidden(c));
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            item->setText(c, i.data().toString());
            item->setTextAlignment(c, i.data(Qt::TextAlignmentRole).toInt());
            if (const QVariant f = i.data(Qt::FontRole); f.isValid())
                item->setFont(c, f.value<QFont>());
        }
        items << item;
    }
    list.addTopLevelItems(items);
    ui::FitListColumns(&list);
    return PrintListInMode(&list, text, graphics);
}

} // namespace books
