// Recording a flight, and checking that a row's dump is still the flight it names.
#include "logbook/flight_logbook.h"

#include "common/bounded_file_read.h"
#include "flight/dump_format.h"
#include "flight/flight_plausibility.h"
#include "logbook/flight_rate_rows.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"

#include <QDir>
#include <QFileInfo>

namespace tavorin {
namespace {

enum class KeptState { Same, Gone, Changed };

// Existence is tested first so that a deleted file can be told from one whose content no longer
// matches.
KeptState kept_state(const QString &path, const QString &sha256)
{
    if (!QFileInfo::exists(path))
        return KeptState::Gone;
    const BoundedFileRead read = read_bounded_file(path, MAX_DUMP_FILE_BYTES);
    // A file that exists but yields no bytes counts as Changed, not Gone, since nothing shows that
    // it still holds the flight.
    return read.bytes && dump_sha256(*read.bytes) == sha256 ? KeptState::Same : KeptState::Changed;
}

RecordOutcome refused(const QString &error)
{
    RecordOutcome outcome;
    outcome.error = error;
    return outcome;
}

// Call this straight after the failing database call: the busy flag comes from the connection's
// last failure.
RecordOutcome failed_write(const LogbookConnection &connection, const QString &error)
{
    RecordOutcome outcome;
    outcome.error = error;
    outcome.busy = connection.last_failure_busy();
    return outcome;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The dump is settled on disk before the write transaction opens, so the database is not held
// during file work and the row names a path the archive has already returned.
RecordOutcome FlightLogbook::record_flight(const QString &dump_path, const QByteArray &dump,
                                           const Flight &flight, double rate_hz)
{
    if (const auto refusal = refuse_write())
        return refused(*refusal);
    FlightEntry entry = summarise_flight(dump, flight, rate_hz);

    QString error;
    const std::optional<DumpRow> existing = find_dump_row(*connection_, entry.dump_sha256, &error);
    // Finding no row is a normal answer, so a failed query is recognised by its error text and not
    // by the empty result.
    if (!error.isEmpty())
        return failed_write(*connection_, error);
    std::optional<KeptState> existing_state;
    if (existing) {
        existing_state = kept_state(existing->dump_path, entry.dump_sha256);
        // An intact dump needs no second copy, so only its rate is left to deal with. A Gone or
        // Changed one falls through and is kept again from the bytes in hand.
        if (*existing_state == KeptState::Same)
            return record_rate(existing->id, entry);
    }

    // One clock reading serves both the archive calls and recorded_at_ms, so the two cannot
    // disagree.
    const QDateTime now = QDateTime::currentDateTime();
    DumpArchive::Kept kept = archive_.keep(dump_path, dump, entry.dump_sha256, now);
    // A doubtful dump is recorded only on the flier's word. A rebuild leaves the data folder's
    // doubtful reads out, so the one accepted is kept in flights/.
    if (kept.path && !archive_.in_flights_dir(*kept.path) && !flight_plausibility(flight).plausible)
        kept = archive_.keep_copy(dump, entry.dump_sha256, now);
    if (!kept.path)
        return refused(kept.error);
    std::optional<QString> warning;
    // Only Gone or Changed can arrive here, as Same has already returned; that is why two wordings
    // are enough.
    if (existing_state)
        warning = QStringLiteral("Defterdeki bir uçuşun dökümü (%1) %2; döküm yeniden %3 olarak "
                                 "saklandı.")
                      .arg(native(existing->dump_path),
                           *existing_state == KeptState::Gone ? QStringLiteral("silinmiş")
                                                              : QStringLiteral("değişmiş"),
                           native(*kept.path));
    // A kept file that another row names was overwritten by this dump: the two never share it.
    if (*kept.path == QFileInfo(dump_path).absoluteFilePath()) {
        // The kept file is the caller's own file, so a row recorded from its earlier content may
        // still name this path.
        const QList<DumpRow> sharing = find_rows_at_path(*connection_, *kept.path, &error);
        if (!error.isEmpty())
            return failed_write(*connection_, error);
        // A row with this dump's own hash is no conflict. If the path is named by a row with hash
        // A and the dump now hashes to B, the dump gets a separate copy.
        const bool other = std::any_of(sharing.cbegin(), sharing.cend(), [&](const DumpRow &row) {
            return row.dump_sha256 != entry.dump_sha256;
        });
        if (other) {
            // Copied out before kept is reassigned, because the warning names both the old path
            // and the new one.
            const QString replaced = *kept.path;
            kept = archive_.keep_copy(dump, entry.dump_sha256, now);
            if (!kept.path)
                return refused(kept.error);
            // Takes the place of any warning set above, so the outcome carries just this one.
            warning = QStringLiteral("%1 defterdeki başka bir uçuşun dökümüydü ve üzerine başka "
                                     "bir döküm yazılmış; bu döküm %2 olarak ayrıca saklandı.")
                          .arg(native(replaced), native(*kept.path));
        }
    }
    entry.dump_path = *kept.path;
    entry.recorded_at_ms = now.toMSecsSinceEpoch();

    // The row and its rate go into one transaction; a failure in either returns before the commit.
    WriteTransaction transaction(*connection_);
    if (const auto begin_error = transaction.begin_error())
        return failed_write(*connection_, *begin_error);
    const StoredRow stored = upsert_flight_row(*connection_, entry);
    if (!stored.id)
        return failed_write(*connection_, stored.error);
    // A known row whose dump was kept again keeps its figures until it takes the rate shown now.
    const RateUpdate rate = update_flight_rate_row(*connection_, *stored.id, entry);
    if (rate.error)
        return failed_write(*connection_, *rate.error);
    if (const auto commit_error = transaction.commit())
        return failed_write(*connection_, *commit_error);
    RecordOutcome outcome;
    outcome.id = stored.id;
    // Judged by the lookup made at the start: a known flight whose dump had to be kept again is
    // not counted as added.
    outcome.added = !existing;
    outcome.warning = warning;
    outcome.rate_changed = rate.changed;
    return outcome;
}

// Gives the text to show when the row's dump should not be opened, and nothing when it still
// matches. The file is read and hashed on every call, so replaced content is noticed even under an
// unchanged name.
std::optional<QString> FlightLogbook::dump_problem(std::int64_t id)
{
    QString error;
    const std::optional<DumpRow> row = find_row_by_id(*connection_, id, &error);
    if (!error.isEmpty())
        return QStringLiteral("Uçuş defteri okunamadı: %1").arg(error);
    if (!row)
        return QStringLiteral("Bu uçuş artık defterde değil.");
    switch (kept_state(row->dump_path, row->dump_sha256)) {
    case KeptState::Same: return std::nullopt;
    case KeptState::Gone:
        return QStringLiteral("Bu uçuşun dökümü bulunamadı: %1 silinmiş ya da taşınmış.")
            .arg(native(row->dump_path));
    // Leaves the switch for the return below it, which also gives the function an ending outside
    // the enum's cases.
    case KeptState::Changed: break;
    }
    return QStringLiteral("Bu uçuşun dökümü değişmiş: %1 artık bu uçuşu tutmuyor, açılmadı.")
        .arg(native(row->dump_path));
}

} // namespace tavorin
