/*
 * Presents the logbook's flights as a sortable, searchable Qt table. Three layers carry the data:
 * entries_ holds the flights as read, sorted_ holds indexes into it in sort order, and visible_
 * holds those of sorted_ that match the search. order_entries fills the second layer and
 * filter_entries the third, so filtering must follow each sort. View rows count positions in
 * visible_, never in entries_. The folded search texts are a cache over entries_ and must be
 * dropped when the flights are read again.
 */
#include "logbook/logbook_model.h"

#include "common/text_format.h"
#include "logbook/entry_texts.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model_fields.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavorin {
namespace {

// What a synthesised flight did not measure, and the mark of its summary's apogee.
const QString NOT_MEASURED = QStringLiteral("—");
const QString SUMMARY_MARK = QStringLiteral("özet");

// Notes are shown in the list by their first line, this long at most.
constexpr qsizetype NOTE_PREVIEW_CHARS = 80;

// A note of one line with 80 characters is shown unchanged, and one with 81 is cut to 80 plus "…".
// The mark also follows a short first line when more lines come after it: "Windy\nLost a fin"
// gives "Windy…".
QString note_preview(const QString &notes)
{
    const qsizetype line_end = notes.indexOf(QLatin1Char('\n'));
    QString preview = line_end < 0 ? notes : notes.left(line_end);
    if (preview.size() > NOTE_PREVIEW_CHARS || line_end >= 0)
        preview = preview.left(NOTE_PREVIEW_CHARS) + QStringLiteral("…");
    return preview;
}

template <typename T> int three_way(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

using namespace logbook_model_detail;

// Only a reference to the logbook is kept, so it must outlive the model.
LogbookModel::LogbookModel(FlightLogbook &logbook, QObject *parent)
    : QAbstractTableModel(parent), logbook_(logbook)
{
}

// The flights are read before the reset begins, so after a failure the view keeps its old rows and
// only the failure signal is sent.
bool LogbookModel::reload()
{
    QString error;
    std::optional<QList<FlightEntry>> flights = logbook_.listed_flights(&error);
    if (!flights) {
        emit failure(QStringLiteral("Uçuş defteri okunamadı: %1").arg(error));
        return false;
    }
    beginResetModel();
    entries_ = std::move(*flights);
    // filter_entries spots a missing cache by its size alone. If a reload brought as many flights
    // as before, texts left here would be taken as current and searched in place of the new ones.
    folded_own_.clear(); // folded again by the next search
    folded_text_.clear();
    order_entries();
    filter_entries();
    endResetModel();
    return true;
}

// The sort order does not depend on the search, so only the visible rows are rebuilt. Outer spaces
// are trimmed before folding, so a text of spaces alone shows the whole list.
void LogbookModel::set_filter_text(const QString &text)
{
    if (text == filter_text_)
        return;
    beginResetModel();
    filter_text_ = text;
    filter_folded_ = fold(text.trimmed());
    filter_entries();
    endResetModel();
}

// `row` is a view row and must lie below rowCount. With visible_ = {4, 1}, row 0 is entries_[4].
const FlightEntry &LogbookModel::entry(int row) const
{
    return entries_.at(visible_.at(row));
}

QList<FlightEntry> LogbookModel::visible_entries() const
{
    QList<FlightEntry> shown;
    shown.reserve(visible_.size());
    for (const int index : visible_)
        shown.append(entries_.at(index));
    return shown;
}

// A table's cells have no children, so a valid parent has no rows.
int LogbookModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int LogbookModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant LogbookModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= visible_.size())
        return {};
    const FlightEntry &flight = entry(index.row());
    const int column = index.column();
    // An editor starts from fresh_own_fields, while display and sorting use the copy in entries_.
    if (role == Qt::EditRole && is_own_column(column))
        return own_field_text(fresh_own_fields(index.row()), column);
    if (role == Qt::TextAlignmentRole) {
        const bool numeric =
            column == MaxAltitudeColumn || column == FlightTimeColumn || column == SamplesColumn;
        return int((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The tooltip shows up to 800 characters, ten times the preview, so a very long note cannot
    // fill the screen.
    if (role == Qt::ToolTipRole && column == NotesColumn && !flight.own.notes.isEmpty())
        return flight.own.notes.left(NOTE_PREVIEW_CHARS * 10);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case DateColumn: return recorded_at_text(flight);
    case RocketColumn: return flight.own.rocket;
    case MotorColumn: return flight.own.motor;
    case PlaceColumn: return flight.own.place;
    case MaxAltitudeColumn:
        // A summary's apogee is all a synthesised flight measured; the row says so.
        return flight.records_synthesized
                   ? format_text("{:.1f} ({})", flight.max_altitude_m, SUMMARY_MARK)
                   : format_text("{:.1f}", flight.max_altitude_m);
    case FlightTimeColumn:
        return flight.records_synthesized ? NOT_MEASURED
                                          : format_text("{:.1f}", flight.flight_time_s);
    case SamplesColumn:
        // Both branches are wrapped because one is a text and the other an int, which the
        // conditional operator could not join.
        return flight.records_synthesized ? QVariant(NOT_MEASURED) : QVariant(flight.sample_count);
    case LayoutColumn: return layout_text(flight);
    case NotesColumn: return note_preview(flight.own.notes);
    default: return {};
    }
}

QVariant LogbookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DateColumn: return QStringLiteral("Tarih");
    case RocketColumn: return QStringLiteral("Roket");
    case MotorColumn: return QStringLiteral("Motor");
    case PlaceColumn: return QStringLiteral("Yer");
    case MaxAltitudeColumn: return QStringLiteral("Maks. İrtifa (m)");
    case FlightTimeColumn: return QStringLiteral("Uçuş Süresi (s)");
    case SamplesColumn: return QStringLiteral("Örnek");
    case LayoutColumn: return QStringLiteral("Düzen");
    case NotesColumn: return QStringLiteral("Notlar");
    default: return {};
    }
}

// Selections and the current cell are persistent indexes, which must follow their flights to the
// new rows. The entry behind each is noted while visible_ still has the old order, then looked up
// in the new one. A selected row 0 that shows entry 7 moves to row 3 if entry 7 lands there.
void LogbookModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes column -1 to ask for no sorting; the present order is then kept.
    if (column < 0 || column >= COLUMN_COUNT)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> entries_before;
    for (const QModelIndex &index : before)
        entries_before.append(visible_.at(index.row()));
    sort_column_ = column;
    sort_order_ = order;
    order_entries();
    filter_entries();
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        const qsizetype row = visible_.indexOf(entries_before.at(i));
        // Both lists must stay the same length and order, as changePersistentIndexList pairs them
        // by position. An entry that is not shown gets an invalid index instead of being skipped.
        after.append(row < 0 ? QModelIndex() : index(int(row), before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Sorts indexes rather than the entries, so positions in entries_ stay fixed and the folded search
// texts, kept by those positions, remain right after a sort.
void LogbookModel::order_entries()
{
    // Ranks are worked out for text columns only, as collating is the costly part. The default
    // branch of `compare` reads them, so a new column needs either a case of its own there or a
    // place in this condition.
    const bool text_column = sort_column_ == LayoutColumn || is_own_column(sort_column_);
    const QList<int> text_ranks = text_column ? collation_ranks() : QList<int>();
    const auto compare = [&](int left, int right) {
        const FlightEntry &a = entries_.at(left);
        const FlightEntry &b = entries_.at(right);
        switch (sort_column_) {
        case DateColumn: return three_way(a.recorded_at_ms, b.recorded_at_ms);
        case MaxAltitudeColumn: return three_way(a.max_altitude_m, b.max_altitude_m);
        case FlightTimeColumn: return three_way(a.flight_time_s, b.flight_time_s);
        case SamplesColumn: return three_way(a.sample_count, b.sample_count);
        default: return three_way(text_ranks.at(left), text_ranks.at(right));
        }
    };
    sorted_.resize(entries_.size());
    std::iota(sorted_.begin(), sorted_.end(), 0);
    const bool descending = sort_order_ == Qt::DescendingOrder;
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](int left, int right) {
        int order = compare(left, right);
        if (order == 0) // equal keys keep one order, newest row last
            order = three_way(entries_.at(left).id, entries_.at(right).id);
        // Descending reverses the tie-break too: flights 4 and 9 of equal altitude stand as 4, 9
        // ascending and 9, 4 descending. Testing order > 0 keeps the comparison strict, as
        // std::stable_sort requires; a negated "less" would call equal items smaller than each
        // other.
        return descending ? order > 0 : order < 0;
    });
}

// Returns one rank per entry, at the entry's position in entries_, for the current sort column.
QList<int> LogbookModel::collation_ranks() const
{
    // Texts sort in Turkish alphabetical order, numbers inside them by value. Rockets, motors
    // and places repeat across flights, so each distinct text is collated once and every
    // flight then compares by its text's rank.
    QHash<QString, int> distinct_index;
    QList<QString> distinct;
    QList<int> text_of_entry;
    text_of_entry.reserve(entries_.size());
    for (const FlightEntry &flight : std::as_const(entries_)) {
        const QString text = sort_column_ == LayoutColumn
                                 ? layout_text(flight)
                                 : own_field_text(flight.own, sort_column_);
        // distinct_index gives a text's position in `distinct`. A text seen for the first time is
        // inserted with the current size, which is the place it is then appended to.
        auto found = distinct_index.constFind(text);
        if (found == distinct_index.cend()) {
            found = distinct_index.insert(text, int(distinct.size()));
            distinct.append(text);
        }
        text_of_entry.append(found.value());
    }
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With numeric mode "A2" sorts before "A10"; compared by character it would come after.
    collator.setNumericMode(true);
    // One key per text up front: comparing keys is far cheaper than collating text each time.
    QList<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (const QString &text : std::as_const(distinct))
        keys.append(collator.sortKey(text));
    // Holds positions in `distinct`, sorted by key, so the keys and texts stay where text_of_entry
    // points.
    QList<int> by_key(distinct.size());
    std::iota(by_key.begin(), by_key.end(), 0);
    std::sort(by_key.begin(), by_key.end(),
              [&](int left, int right) { return keys.at(left).compare(keys.at(right)) < 0; });
    // Texts the collator holds equal share a rank, so the row id decides between them.
    QList<int> rank_of_text(distinct.size());
    // The rank rises only where a key differs from the one before. For the distinct texts "b",
    // "A", "a" the sorted positions are 1, 2, 0 in some order of the equal pair, and the ranks
    // come out as 1 for "b" and 0 for both "A" and "a".
    int rank = 0;
    for (qsizetype i = 0; i < by_key.size(); ++i) {
        if (i > 0 && keys.at(by_key.at(i - 1)).compare(keys.at(by_key.at(i))) != 0)
            ++rank;
        rank_of_text[by_key.at(i)] = rank;
    }
    QList<int> ranks;
    ranks.reserve(entries_.size());
    for (const int text : std::as_const(text_of_entry))
        ranks.append(rank_of_text.at(text));
    return ranks;
}

// Rebuilds visible_ from sorted_. The search runs over one joined text of all flights' folded own
// fields, and each match is traced back to its flight by position. Both caches are built on the
// first search that needs them.
void LogbookModel::filter_entries()
{
    if (filter_folded_.isEmpty()) {
        visible_ = sorted_;
        return;
    }
    // A differing size means the fields have not been folded since the last reload. The joined
    // text was made from them, so it is dropped as well.
    if (folded_own_.size() != entries_.size()) {
        folded_own_.clear();
        folded_own_.reserve(entries_.size());
        for (const FlightEntry &flight : std::as_const(entries_))
            folded_own_.append(folded_own_fields(flight.own));
        folded_text_.clear();
    }
    if (folded_text_.isEmpty() && !folded_own_.isEmpty()) {
        // One text for all flights: a search reads memory in order instead of 100,000 strings
        // scattered over the heap.
        qsizetype length = 0;
        for (const QString &own : std::as_const(folded_own_))
            length += own.size() + 1;
        folded_text_.reserve(length);
        // Records where each flight begins in the joined text. Fields "ab" and "cde" with a
        // separator of one character give starts 0, 3 and a closing 7.
        folded_starts_.clear();
        folded_starts_.reserve(folded_own_.size() + 1);
        for (const QString &own : std::as_const(folded_own_)) {
            folded_starts_.append(folded_text_.size());
            folded_text_ += own;
            folded_text_ += ENTRY_SEPARATOR; // no match runs from one flight into the next
        }
        // The closing entry marks the end of the text, so a match in the last flight also finds a
        // start after it and `*after` below stays within the list.
        folded_starts_.append(folded_text_.size());
    }
    // Indexed by position in entries_, since matches are found in that order and not in sort
    // order.
    std::vector<bool> hit(size_t(entries_.size()), false);
    const QStringView text(folded_text_);
    qsizetype position = 0;
    while ((position = text.indexOf(filter_folded_, position)) >= 0) {
        // The first start beyond the match belongs to the next flight, so the one before it owns
        // the match. With starts 0, 3, 7 a match at 4 finds 7, which is index 2, and marks flight
        // 1. The search goes on at 7, as further matches in the same flight would change nothing.
        const auto after =
            std::upper_bound(folded_starts_.cbegin(), folded_starts_.cend(), position);
        const qsizetype entry_index = (after - folded_starts_.cbegin()) - 1;
        hit[size_t(entry_index)] = true;
        position = *after; // the next flight's fields
    }
    visible_.clear();
    // Walking sorted_ rather than `hit` keeps the matches in the current sort order without
    // sorting again.
    for (const int index : std::as_const(sorted_)) {
        if (hit[size_t(index)])
            visible_.append(index);
    }
}

} // namespace tavorin
