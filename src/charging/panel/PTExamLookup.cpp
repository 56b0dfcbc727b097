// A "PT" row's code: the therapy procedure chosen through the code search,
// refused when only the cash assessment may charge it or when the grid
// holds it already, priced by the rate rule and written into the row.
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/PatientRateFacts.h"
#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"
#include "his/db/PatientKeys.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

namespace charging::panel {

using his::db::Money;
using platform::ui::MsgBoxStyle;

// Returns true only when the chosen exam has been written into the current row. `code` goes to the
// code search as typed. A refusal, a cancelled search or a database error returns false.
bool ChargeEntryPanel::LookupPTExam(QString& code)
{
    try {
        const int row = grdTable->Row();
        const QString department = cell(colDepartment);
        his::components::CodeSearch& search = codeSearch();
        // The search lists only exams of the row's own department, taken from its Department cell.
        search.SearchMode = true;
        search.OtherSectionID = department;
        if (!search.SearchListing(code, his::components::CodeSearch::PTExam))
            return false;
        const his::components::PTExamItem exam = search.PTExamRecord;

        // Items only the cash assessment may charge.
        if (HostKind() != ChargeHostKind::Assessment && shared::IsExamRestricted(exam.ResultCode)) {
            message(QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). "
                                   "Please proceed to Cash Assessment entry."),
                    MsgBoxStyle::OKOnly, QStringLiteral("Message"));
            // The code cell is left as it is; only the particular, price and quantity are emptied.
            setCell(colParticular, QString());
            setCell(colPrice, QString());
            setCell(colQuantity, QString());
            return false;
        }

        // Runs for every exam that passed the restriction, before the duplicate test.
        CheckDailyCharges(exam.ResultCode);

        if (IsCodeInGrid(row, department, exam.ResultCode)) {
            message(QStringLiteral("Exam already selected."), MsgBoxStyle::Exclamation, QStringLiteral("Assessment"));
            // On a duplicate only the code is emptied, and re-entering the cell reopens the editor
            // on it.
            setCell(colCode, QString());
            grdTable_EnterCell();
            return false;
        }

        const shared::ProgramValues& v = shared::Values();
        RateRequest request;
        request.host = HostKind();
        request.switches = RateSwitches::FromProgramValues();
        request.currentIdNum = v.strCurrentIdNum;
        request.boxIdNum = m_host.HostIdNum();
        request.roomClass = v.strRoomClass;
        request.rates.rate = {exam.RateA, exam.RateB, exam.RateC, exam.RateD, exam.RateE,
                              exam.RateF, exam.RateG, exam.RateH, exam.RateI, exam.RateJ};
        request.fixrate = exam.Fixrate;
        // HMO, emergency-room and ICU facts are asked of this patient: the current patient in the
        // assessment, the host's IdNum box elsewhere. The room class always comes from the current
        // patient.
        const QString patient =
            HostKind() == ChargeHostKind::Assessment ? v.strCurrentIdNum.trimmed() : m_host.HostIdNum().trimmed();
        PatientRateFacts facts(*this, patient, v.strCurrentIdNum, exam.ResultCode);
        const RateAnswer answer = PriceByRateRule(request, facts);

        // Every query has answered: the row is written whole.
        shared::Values().strRoomClass = answer.roomClass;
        setCell(colCode, exam.ResultCode);
        setCell(colParticular, exam.PTExam);
        setCell(colPrice, answer.price.toString());
        // The rate rule sets openPrice from the exam's Fixrate, so Fixrate "N" stores "Y" here.
        setCell(colOpenPrice, answer.openPrice ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const his::db::DbError& e) {
        // A failed look-up stops here; the row keeps what it had.
        message(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
}

// An IdNum with no patient row, or whose RoomID matches no room, gives false. The three stations
// ICU, NUR and PICU count as ICU.
bool ChargeEntryPanel::IsICUStation(const QString& idNum)
{
    const platform::RowSet rs = connection().query(
        QStringLiteral("SELECT b.StationID FROM patient_data.tbPatient a "
                       "INNER JOIN build_file.TbCoRoom b ON a.RoomID = b.RoomID WHERE a.IdNum = ?"),
        {idNum.trimmed()});
    if (rs.isEmpty())
        return false;
    const QString station = rs.text(0, QStringLiteral("StationID"));
    return station == QLatin1String("ICU") || station == QLatin1String("NUR") || station == QLatin1String("PICU");
}

bool ChargeEntryPanel::IsERPatient(const QString& idNum)
{
    const platform::RowSet rs = connection().query(
        QStringLiteral("SELECT ERNum FROM patient_data.tbOutPatient WHERE IdNum = ?"), {idNum.trimmed()});
    if (rs.isEmpty())
        return false;
    // The out-patient's ERNum, trimmed, must be all digits. Without an out-patient row the patient
    // is no ER patient.
    return his::db::IsAllDigits(rs.text(0, QStringLiteral("ERNum")).trimmed());
}

// One query reads every build-file rate of the exam. The RateI column becomes ERRate. An exam
// without a row returns the default-built rates.
ExamBuildRates ChargeEntryPanel::ExamRatesOf(const QString& code)
{
    const platform::RowSet rs = connection().query(
        QStringLiteral("SELECT RateI, IcuRate, HMOICURATE, HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, "
                       "HMORateF, HMORateG, HMORateH, HMORateI, HMORateJ FROM build_file.tbcoPTExam WHERE PTExamID = ?"),
        {code.trimmed()});
    ExamBuildRates rates;
    if (rs.isEmpty())
        return rates;
    rates.ERRate = Money::fromVariant(rs.value(0, QStringLiteral("RateI")));
    rates.IcuRate = Money::fromVariant(rs.value(0, QStringLiteral("IcuRate")));
    rates.HMOICURATE = Money::fromVariant(rs.value(0, QStringLiteral("HMOICURATE")));
    // Column names are built from k: for k = 2, 'A' + 2 gives "HMORateC", stored in rate[2].
    for (int k = 0; k < 10; ++k)
        rates.HMORate.rate[size_t(k)] = Money::fromVariant(rs.value(0, QStringLiteral("HMORate") + QChar(u'A' + k)));
    return rates;
}

// Each of these getters runs the full query again for its single field.
Money ChargeEntryPanel::GetERRate(const QString& code)
{
    return ExamRatesOf(code).ERRate;
}

Money ChargeEntryPanel::GetICURate(const QString& code)
{
    return ExamRatesOf(code).IcuRate;
}

Money ChargeEntryPanel::GetHMOICURate(const QString& code)
{
    return ExamRatesOf(code).HMOICURATE;
}

Money ChargeEntryPanel::GetInterNationalRate(const QString& code, const QString& letter)
{
    // A letter outside "A" to "J", lower case included, gives a default Money.
    return ExamRatesOf(code).HMORate.of(letter).value_or(Money());
}

} // namespace charging::panel
