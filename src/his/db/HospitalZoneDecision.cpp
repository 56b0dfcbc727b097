/*
 * Decides which zone an opening that writes keeps, from ZoneFacts alone, without reading the
 * database. DecideHospitalZone tries four cases in turn: a zone named for the run, a zone the
 * database stores, a database holding no times, and a database holding times of no recorded zone.
 * In that last case it either refuses or returns a question whose No is already written as its
 * refusal. Answered then turns the person's reply into a taken or refused decision. Times are
 * compared as wall clocks, spec UTC: the latest stamp against the time now in the candidate zone.
 */
#include "his/db/HospitalZoneDecision.h"

#include <QTimeZone>

namespace his::db {

namespace {

const QString kSetUpCommand = QStringLiteral("rehabmed-setup SETTING hospital --time-zone ZONE");

QString named(const QByteArray& zone) { return QString::fromUtf8(zone); }

// The wall clock now in a zone, as a stamp is stored (spec UTC, no zone).
QDateTime wallClockIn(const QByteArray& zone, const QDateTime& now)
{
    const QDateTime there = now.toTimeZone(QTimeZone(zone));
    // Rebuilding with Qt::UTC drops the zone's offset, so the wall clock compares field by field
    // with stored stamps, which carry no zone: 20:00 in Asia/Manila becomes 20:00 UTC, not 12:00
    // UTC.
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

// Whether the database's latest time is still to come in a zone.
bool stillToCome(const ZoneFacts& facts, const QByteArray& zone)
{
    // A stamp later than the zone's clock now cannot have been stamped there: a latest stamp of
    // 19:49 while it is 18:00 in the zone rules that zone out.
    return facts.latestStamp > wallClockIn(zone, facts.now);
}

QString holdsTimes(const ZoneFacts& facts)
{
    return QStringLiteral("The hospital database names no time zone yet, and holds times stamped before it kept one "
                          "(the latest: %1)")
        .arg(ShownTime(facts.latestStamp));
}

// The words of a database left as it was for want of a zone a person named.
QString leftAsItWas(const QString& why)
{
    return why
           + QStringLiteral(" It takes a zone only when a person names the one its times were stamped in, with the "
                            "set-up: %1. Nothing is changed.")
                 .arg(kSetUpCommand);
}

ZoneDecision taken(const QByteArray& zone, ZoneFrom from) { return ZoneDecision{zone, from, {}, {}}; }
ZoneDecision refused(const QString& refusal) { return ZoneDecision{{}, ZoneFrom::Database, {}, refusal}; }

} // namespace

QString ShownTime(const QDateTime& wallClock)
{
    return wallClock.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

ZoneDecision DecideHospitalZone(const ZoneFacts& facts)
{
    // Only a database that names no zone and holds at least one stamp counts here; once a zone is
    // stored, the zone of its stamps is known.
    const bool holdsTimesOfNoZone = facts.stored.isEmpty() && facts.latestStamp.isValid();
    if (!facts.named.isEmpty()) {
        // A named zone outranks a stored one and replaces it. It is refused only when the stamps'
        // zone is unrecorded and their latest time is still to come in it.
        if (holdsTimesOfNoZone && stillToCome(facts, facts.named))
            return refused(QStringLiteral("The time zone named, %1, cannot be the one the hospital database's times "
                                          "were stamped in: its latest time, %2, is still to come there (now %3). Name "
                                          "the zone they were stamped in.")
                               .arg(named(facts.named), ShownTime(facts.latestStamp),
                                    ShownTime(wallClockIn(facts.named, facts.now))));
        return taken(facts.named, ZoneFrom::Named);
    }
    if (!facts.stored.isEmpty())
        return taken(facts.stored, ZoneFrom::Database);
    // An empty database takes the workstation's zone, but only when that zone can be a hospital's.
    if (!holdsTimesOfNoZone) {
        if (!facts.workstationRefusal.isEmpty())
            return refused(QStringLiteral("The hospital database names no time zone yet, and this workstation's "
                                          "cannot be stored as the hospital's: %1 Name the hospital's zone with the "
                                          "set-up (%2), or run with TZ set to it.")
                               .arg(facts.workstationRefusal, kSetUpCommand));
        return taken(facts.workstationZone, ZoneFrom::Workstation);
    }
    // Times of a zone nobody recorded: a person names it.
    const QString zone = named(facts.workstationZone);
    if (!facts.workstationRefusal.isEmpty())
        return refused(leftAsItWas(holdsTimes(facts)
                                   + QStringLiteral("; this workstation's zone cannot be the hospital's: %1")
                                         .arg(facts.workstationRefusal)));
    const QString now = ShownTime(wallClockIn(facts.workstationZone, facts.now));
    if (stillToCome(facts, facts.workstationZone))
        return refused(leftAsItWas(holdsTimes(facts)
                                   + QStringLiteral(", a time still to come in this workstation's zone %1 (now %2): "
                                                    "they were stamped in another zone.")
                                         .arg(zone, now)));
    // The question leaves `zone` empty. Its refusal is written now, so that Answered needs nothing
    // from the facts but the workstation's zone.
    ZoneDecision asked;
    asked.question = holdsTimes(facts)
                     + QStringLiteral(". This workstation's time zone is %1, where it is now %2.\n\n"
                                      "Were the database's times stamped in %1? Yes makes %1 the hospital's time zone: "
                                      "every workstation stamps, shows and counts every time in it from now on. No "
                                      "leaves the database as it was, for its zone to be named with the set-up (%3).")
                           .arg(zone, now, kSetUpCommand);
    asked.refusal = leftAsItWas(holdsTimes(facts) + u'.');
    return asked;
}

ZoneDecision Answered(const ZoneDecision& asked, const ZoneFacts& facts, bool yes)
{
    // A decision without a question, already taken or refused, is returned unchanged, whatever
    // `yes` says.
    if (asked.question.isEmpty())
        return asked;
    // Yes takes the workstation's zone, the one the question named, marked as coming from the
    // answer.
    return yes ? taken(facts.workstationZone, ZoneFrom::Answer) : refused(asked.refusal);
}

} // namespace his::db
