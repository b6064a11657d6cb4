#pragma once
// The propagation measurement window: minute, hour and day graphs of one
// station's signal, the propagation file recorded from them, and stored
// files drawn back as overlays.

#include "core/canvas.h"
#include "core/filekinds.h"
#include "core/form.h"
#include "core/linerun.h"
#include "signal/measure.h"
#include "signal/propfile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace tav {

class frmPropagation : public TavForm {
    Q_OBJECT
public:
    static constexpr WindowId windowId = WindowId::frmPropagation;
    frmPropagation();

    Canvas *picForm = nullptr;
    QPushButton *cmdStart = nullptr, *cmdCls = nullptr, *cmdStop = nullptr, *cmdSaveas = nullptr,
                *cmdLoad = nullptr, *cmdDiduzu = nullptr, *cmdExit = nullptr;
    QLabel *lblSaveas = nullptr, *lblFrequency = nullptr, *lblDate = nullptr;
    std::array<QLabel *, 4> lblPropfiles{};
    std::array<QLabel *, 3> lblName{};
    QLineEdit *txtStation = nullptr;
    QTimer tmrPropagation;

    void cmdStart_Click();
    void cmdStop_Click();
    void cmdCls_Click();
    void cmdSaveas_Click();
    void cmdLoad_Click();
    void cmdDiduzu_Click();
    void cmdExit_Click();
    void tmrPropagation_Timer();

    // The writer and reader of file kind 7.
    FileResult panram2file(const QString &path);
    // A save whose file could not take its place: the recording stops.
    void abandonRecording();
    FileResult panfile2ram(const QString &path);

    bool recording() const { return m_file.isOpen(); }
    // A measurement since its Start whose minutes are in no file: one that
    // ran unrecorded, or whose recording failed on the way. Kept until it is
    // saved, cleared or a new one starts.
    bool hasUnsavedChanges() override { return m_unsaved; }
    // Saves what was measured since Start (the Save dialog, then the file
    // with the measurement's own start, frequency and minutes); a
    // measurement that runs on is recorded on into the same file.
    void saveChanges() override;
    float level() const { return m_level; }
    // The overlay counter, kept for the whole run of the program.
    static int overlayNumber();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_UnloadRequested() override { tmrPropagation.stop(); }

private:
    void setButtons(bool idle);
    // Stop's work; `tell` shows the saved message of a recording it ends.
    void endMeasurement(bool tell);
    // Exit's question: Yes saves what was measured (or, with nothing
    // measured to keep, runs Save As) and keeps the window, No unloads it.
    void askToSave();
    // Ends a recording; `tell` shows the saved message.
    void closeRecording(bool tell);
    void tellSaved();
    // Writes the measurement so far into a new recording file.
    FileResult writeMeasured(const QString &path);

    MeasureSession m_session{QStringLiteral("Propagation")};
    PropagationMeter m_meter;
    QFile m_file;
    QString m_fileName;
    float m_level = 0;
    // The measurement since Start: its header and every minute line, so
    // that what was measured can be saved whether it was recorded or not.
    QString m_startText, m_startFreq, m_station;
    QStringList m_minutes;
    bool m_unsaved = false;
    // The Save dialog runs for the measurement, not for a new recording.
    bool m_savingMeasured = false;
    bool m_inTick = false;
    bool m_tickWaiting = false;
    // A lost line ends the measurement; so does a timer program's start,
    // which may retune the receiver: the file would carry another
    // frequency's minutes under this one's header. Neither waits on a box.
    LineRun m_run{this, [this] { return m_session.measuring(); }, [this] { endMeasurement(false); },
                  QStringLiteral("Propagation")};
};

} // namespace tav
