#pragma once
// frmUserLogs, "User Logs Viewer": the login records of the program's users
// (who, when in and out, and what they did while logged in), a search by
// user ID with type-ahead, the details of a clicked record, and the printed
// log in three ways: every log, one user's logs, or the log whose details
// are shown. Registered by name; nothing in the program opens it.
// It lists every login, none left out: the type-ahead finds a user only among
// the rows listed.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui { class FlexGrid; }

namespace admin {

class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    explicit frmUserLogs(QWidget* parent = nullptr);

    QLabel* Label10;
    QLabel* Label12;
    QLabel* Label11;
    QLineEdit* txtStartDate;
    QLineEdit* txtEndDate;
    QLabel* Label9;
    QLabel* lbl1;
    QLineEdit* txtSearch;
    QPushButton* cmdDate;
    QPushButton* cmdNo;
    QPushButton* cmdSearch;
    QLabel* Label1;
    platform::ui::FlexGrid* gridLog;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* txtUserID;
    QLineEdit* txtName;
    QLineEdit* txtLogin;
    QLineEdit* txtLogout;
    QPlainTextEdit* txtActivities;
    QPushButton* cmdClear;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    QGroupBox* frPrint;
    QLabel* Label8;
    QRadioButton* optAll;
    QRadioButton* optUser;
    QRadioButton* optSelect;
    QPushButton* cmdPrint1;
    QPushButton* cmdCancel;

    // Runs once, when the window first shows: logs the opening.
    void Form_Load();
    // Each time the window becomes active: every log listed again, today
    // in the date boxes.
    void Form_Activate();
    // The logs of the user ID in the search box.
    void Search_Log();
    // Empties the detail panel.
    void Clear_Fields();
    // A grid of three empty columns "User ID", "Name", "LoginDate".
    void Ini_Grid();
    // Prepares "RadioConsultation.rpt" as the open report, pointed at the
    // radiology database, with its fields set by name; shows nothing.
    // A report that cannot be opened raises ReportError to the caller.
    void PrintTest();

    // The search box's key handling, in the order the keys arrive: every
    // key going down searches with the text as it stands; a typed character
    // is then filtered (the key to type instead, or 0 to drop it) and moves
    // the grid's current row to the first user ID it begins.
    void txtSearch_KeyDown();
    qint16 txtSearch_KeyPress(qint16 keyAscii);

    // The key of the log whose details are shown ("" when none is).
    const QString& shownLogKey() const { return m_shownKey; }

public slots:
    void gridLog_Click();
    void txtSearch_GotFocus();
    void cmdSearch_Click();
    void cmdNo_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdPrint1_Click();
    void cmdClose_Click();
    void cmdDate_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_LogDetails();
    // Lists the logs of a mode of sp_PT_Search_User ("3" every login, "1"
    // those of the user `key`), read as the grid shows them; the grid keeps
    // what it showed when none came.
    void listLogs(const QString& mode, const QString& key);
    // Moves the grid's current row to the first user ID matching the
    // pattern, reading the list on to it when it lies further down.
    void selectFirstMatch(const QString& pattern);
    void chooseRow(int row);
    void printLogs(const QString& mode, const QString& key);

    bool m_loaded = false;
    QString m_shownKey;
    // The list the grid shows: its mode and key.
    QString m_listMode;
    QString m_listKey;
};

// Whether a text matches a pattern in which "*" stands for any run of
// characters and every other character for itself.
bool MatchesWildcard(const QString& text, const QString& pattern);

} // namespace admin
