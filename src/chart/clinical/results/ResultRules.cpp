/*
 * Holds the result pages' decisions as plain functions over strings and enums. They give the
 * doctor's display name, the section code to set when a page is read, and the captions and ordered
 * values of the radiology print. They also give the report file, caption and ordered values of
 * each heart-station form. ResultsPage calls them and supplies the widget and program values, so
 * nothing here touches widgets or the database.
 */
#include "chart/clinical/results/ResultRules.h"

namespace chart::clinical::results {

QString ResultDoctorName(const QString& last, const QString& first, const QString& middle)
{
    // Example: "Last", "First", "M" gives "Last , First M"; an empty middle name leaves a trailing
    // space.
    return last + QStringLiteral(" , ") + first + u' ' + middle;
}

QString SectionCodeOnRead(ResultPage page)
{
    // XrayPage, the lab page and every later page fall to the default and return an empty string.
    switch (page) {
    case UltraPage:
        return QStringLiteral("US");
    case CTPage:
        return QStringLiteral("CT");
    default:
        return {};
    }
}

RadiologyCaptions RadiologyPrintCaptions(ResultPage page)
{
    const QString interpretation = QStringLiteral("INTERPRETATION");
    switch (page) {
    case UltraPage:
        return {QStringLiteral("ULTRASOUND SECTION"), interpretation, QStringLiteral("Ultrasonologist"), QStringLiteral("US")};
    case CTPage:
        return {QStringLiteral("CT-SCAN SECTION"), interpretation, QStringLiteral("Radiologist"), QStringLiteral("CT")};
    // XrayPage and any page other than ultrasound or CT print under the x-ray captions.
    default:
        return {QStringLiteral("XRAY SECTION"), interpretation, QStringLiteral("Radiologist"), QStringLiteral("XR")};
    }
}

QVariantList RadiologyPrintValues(const RadiologyCaptions& captions, const RadiologyPrintFacts& facts)
{
    // The list is positional. Employee code, trans. no and result date each appear twice in it, so
    // moving one entry shifts every later parameter.
    return {captions.sectionCaption, facts.companyName,   facts.companyAddress,       facts.employeeCode,
            facts.transNo,           facts.employeeCode,  captions.radiologistCaption, facts.resultDate,
            facts.idNum,             captions.sectionCode, facts.transNo,             captions.resultTitle,
            facts.resultDate};
}

std::optional<HeartReport> HeartReportFor(const QString& formCode, const HeartReportFacts& f)
{
    // The hospital address is trimmed once and used by all four forms.
    const QString address = f.hospitalAddress.trimmed();
    // Each form orders its values differently. B and C put an empty string in the seventh slot,
    // where A has civil status. D places the hospital number fourth and an empty string ninth, and
    // B alone omits the hospital number.
    if (formCode == QLatin1String("A"))
        return HeartReport{HeartForm::Echo2D,
                           QStringLiteral("2decho1.RPT"),
                           QStringLiteral("View 2decho Result"),
                           {address, f.requestNum, f.userName, f.patientName, f.age, f.sex, f.civilStatus, f.room,
                            f.attendingDoctor, f.cardiologist, f.patientAddress, f.hospNum}};
    if (formCode == QLatin1String("B"))
        return HeartReport{HeartForm::VenousLower,
                           QStringLiteral("rptVenousLower.RPT"),
                           QStringLiteral("View Venous Duplex Lower Result"),
                           {f.requestNum, address, f.userName, f.patientName, f.age, f.sex, QString(), f.attendingDoctor,
                            f.room, f.cardiologist, f.patientAddress}};
    if (formCode == QLatin1String("C"))
        return HeartReport{HeartForm::Cerebro,
                           QStringLiteral("rptcerebro.RPT"),
                           QStringLiteral("View Cerebro Result"),
                           {address, f.requestNum, f.userName, f.patientName, f.age, f.sex, QString(), f.attendingDoctor,
                            f.room, f.cardiologist, f.patientAddress, f.hospNum}};
    if (formCode == QLatin1String("D"))
        return HeartReport{HeartForm::ECG,
                           QStringLiteral("rptECG.RPT"),
                           QStringLiteral("View ECG Result"),
                           {address, f.requestNum, f.userName, f.hospNum, f.patientName, f.age, f.sex, f.room, QString(),
                            f.cardiologist, f.patientAddress}};
    // The caller returns without querying or printing when this is empty.
    return std::nullopt;
}

} // namespace chart::clinical::results
