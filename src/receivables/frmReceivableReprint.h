#pragma once
// frmReceivableReprint, "Receivable Re-print": every PT charge of one
// admission or visit; PRINT reprints the selected charge's slip in the
// viewer. Its CANCEL (hidden; nothing shows it) cancels the selected charge
// for a user holding right 11. The opener sets HospNum and IdNum first.
#include "charging/chart/lists/ChargeListContext.h"

#include <QDialog>
#include <QVector>
#include <array>

class QLabel;
class QPushButton;

namespace platform::ui { class FlexGrid; }
namespace charging::chart { class BlinkingPicture; }

namespace receivables {

// True when the employee's saved rights (refreshed from the saved rights)
// hold right 11, as text trimmed of blanks.
bool HasCancelRight(his::db::Connection& conn, const QString& employeeCode);

class frmReceivableReprint : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString HospNum WRITE setHospNum)
    Q_PROPERTY(QString IdNum WRITE setIdNum)
public:
    explicit frmReceivableReprint(QWidget* parent = nullptr);

    void setHospNum(const QString& hospNum) { m_context.HospNum = hospNum; }
    void setIdNum(const QString& idNum) { m_context.IdNum = idNum; }
    const charging::chart::ChargeListContext& context() const { return m_context; }

    platform::ui::FlexGrid* mshflexReprint;
    std::array<QPushButton*, 3> cmdOption{};  // 0 "&PRINT", 1 "&CANCEL" (hidden), 2 "C&LOSE"
    QLabel* lblMessage;
    charging::chart::BlinkingPicture* Picture1;

public slots:
    void Form_Load();
    void cmdOption_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CancelSelectedCharge();
    void logRemark(const QString& remark);
    charging::chart::ChargeListContext m_context;
    QString m_patientClass;
    // The department and room of each listed charge (the list's seventh and
    // eighth fields), kept from the rows as read: the grid shows six fields.
    struct ChargeKeys {
        QString Department;
        QString RoomID;
    };
    QVector<ChargeKeys> m_chargeKeys;
    bool m_loaded = false;
};

} // namespace receivables
