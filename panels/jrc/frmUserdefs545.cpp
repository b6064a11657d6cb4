/*
 * Builds the NRD-545 user-definitions window from the item tables in nrd545text and sends each
 * choice to the receiver as one user setting through clsNRD545::setUserdefs. There is one group
 * box for each option item and each stepped item, placed four to a row. Form_Load creates the
 * receiver object, resets every stepped label to its table start, clears the option buttons, sends
 * input tuning and reads the CW pitch. A refused option click is put back, while a stepped item
 * changes only its held value until Set sends it. Reset to Defaults walks items 1 to 32 in order
 * and stops at the first refusal.
 */
#include "panels/jrc/frmUserdefs545.h"

#include "core/delay.h"
#include "core/comm.h"
#include "drivers/clsNRD545.h"
#include "panels/frmNRD545.h"
#include "drivers/receiver.h"
#include "panels/nrd545text.h"

#include "core/ui.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav {

namespace {
// Item numbers handled specially: input tuning also colours the panel's attenuator label, and the
// CW pitch is the only setting read back and must be known before it is stepped or sent.
constexpr int kInputTuning = 24;
constexpr int kCwPitch = 14;

// The panel shows whether the input tuning circuit is in by the colour of
// its attenuator label.
void paintPanelAttenuator(unsigned color)
{
    // Only a panel that Windows::existing returns is painted; with none, the colour is dropped.
    if (auto *p = Windows::existing<frmNRD545>())
        p->setAttenuatorLabelColour(color);
}
} // namespace

frmUserdefs545::frmUserdefs545() : TavForm(windowId)
{
    setWindowTitle(QStringLiteral("NRD-545 User Definitions"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);

    // Boxes fill the grid row by row, four to a row: the sixth box placed (cell 5) lands in row 1,
    // column 1.
    int cell = 0;
    auto place = [&](QGroupBox *box) {
        grid->addWidget(box, cell / 4, cell % 4);
        ++cell;
    };
    // Option items take the first cells and stepped items follow, each in the order its table
    // gives.
    for (const nrd545::OptionItem &it : nrd545::userOptionItems()) {
        auto *box = new QGroupBox(it.frame, this);
        box->setObjectName(QStringLiteral("fraItem%1").arg(it.item));
        auto *col = new QVBoxLayout(box);
        auto *group = new OptionGroup(this);
        group->setObjectName(it.control);
        for (int i = 0; i < it.options.size(); ++i)
            col->addWidget(group->add(i, it.control, it.options[i], box));
        const int item = it.item;
        // The lambda carries the item number, so option_Click learns which setting the clicked
        // index belongs to; the group is also kept in options under that number.
        connect(group, &OptionGroup::clicked, this, [this, item](int index) { option_Click(item, index); });
        options.insert(item, group);
        place(box);
    }
    for (const nrd545::SteppedItem &it : nrd545::userSteppedItems()) {
        auto *box = new QGroupBox(it.frame, this);
        box->setObjectName(QStringLiteral("fraItem%1").arg(it.item));
        auto *row = new QHBoxLayout(box);
        Stepped s;
        s.spn = new SpinButton(it.spin, box);
        s.lbl = valueLabel(makeLabel(it.label, nrd545::steppedText(it.item, it.start), box));
        s.cmd = makeButton(it.button, QStringLiteral("Set"), box);
        // The held value starts at the table's start value, matching the label; spinning changes
        // only these two until Set is pressed.
        s.value = it.start;
        row->addWidget(s.spn);
        row->addWidget(s.lbl, 1);
        row->addWidget(s.cmd);
        const int item = it.item;
        // SpinUp passes +1 and SpinDown -1; spin turns the direction into the item's next value.
        connect(s.spn, &SpinButton::SpinUp, this, [this, item] { spin(item, +1); });
        connect(s.spn, &SpinButton::SpinDown, this, [this, item] { spin(item, -1); });
        connect(s.cmd, &QPushButton::clicked, this, [this, item] { cmdSet_Click(item); });
        stepped.insert(item, s);
        place(box);
    }

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    cmdDefaults = makeButton(QStringLiteral("cmdDefaults"), QStringLiteral("Reset to Defaults"), this);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    buttons->addStretch(1);
    buttons->addWidget(cmdDefaults);
    buttons->addWidget(cmdExit);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmUserdefs545::cmdDefaults_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmUserdefs545::cmdExit_Click);
}

frmUserdefs545::~frmUserdefs545() = default;

void frmUserdefs545::Form_Load()
{
    // The receiver object lives only while the window is loaded, since Form_Unload resets it;
    // every handler checks it before use.
    NRD545A = std::make_unique<clsNRD545>(rxPort());
    for (const nrd545::SteppedItem &it : nrd545::userSteppedItems())
        setStepped(it.item, it.start, nrd545::steppedText(it.item, it.start));
    // A window opened before shows no choice of its last opening.
    for (OptionGroup *g : std::as_const(options))
        for (int i = 0; i < g->count(); ++i)
            g->button(i)->setChecked(false);
    // Selecting sends the item once more; what the receiver did not take is
    // neither selected nor painted.
    const bool taken = NRD545A->setUserdefs(kInputTuning, 1);
    options.value(kInputTuning)->select(1);
    if (taken)
        paintPanelAttenuator(kLightYellow);
    cmdDefaults->setEnabled(true);
    // The pitch is forgotten before each read, so one from an earlier opening is never stepped
    // from.
    m_pitchKnown = false;
    readPitch();
}

bool frmUserdefs545::readPitch()
{
    // Without a receiver object nothing is read, and m_pitchKnown keeps its value.
    if (!NRD545A)
        return false;
    // Told once, as a panel's reads are, when the receiver does not answer.
    CommControl::ReadRun run(rxPort());
    // The pitch counts only when the read succeeded and the value lies within the CW pitch item's
    // lowest..highest; a value outside that range is treated like no answer.
    const int16_t pitch = NRD545A->CwPitch();
    for (const nrd545::SteppedItem &it : nrd545::userSteppedItems())
        if (it.item == kCwPitch && NRD545A && NRD545A->lastReadOk() && pitch >= it.lowest && pitch <= it.highest) {
            setStepped(kCwPitch, pitch, nrd545::steppedText(kCwPitch, pitch));
            m_pitchKnown = true;
        }
    // With no pitch known the held value stays, but the label shows "?" and Set is disabled, so an
    // unknown pitch cannot be sent.
    if (!m_pitchKnown)
        setStepped(kCwPitch, steppedValue(kCwPitch), QStringLiteral("?"));
    stepped.value(kCwPitch).cmd->setEnabled(m_pitchKnown);
    return m_pitchKnown;
}

void frmUserdefs545::Form_Unload() { NRD545A.reset(); }

void frmUserdefs545::setStepped(int item, int value, const QString &text)
{
    // Items without a stepped row are ignored.
    auto it = stepped.find(item);
    if (it == stepped.end())
        return;
    it->value = value;
    it->lbl->setText(text);
    // repaint draws the new text at once instead of at the next paint event.
    it->lbl->repaint();
}

void frmUserdefs545::option_Click(int item, int index)
{
    if (!NRD545A)
        return;
    // On refusal putBack returns the group to its previous choice, so the buttons show only what
    // the receiver took.
    if (!NRD545A->setUserdefs(int16_t(item), int16_t(index))) {
        options.value(item)->putBack();
        return;
    }
    // Index 1 paints the attenuator label light yellow; any other index paints it orange.
    if (item == kInputTuning)
        paintPanelAttenuator(index == 1 ? kLightYellow : kOrange);
}

void frmUserdefs545::spin(int item, int direction)
{
    // The pitch steps from the receiver's, read first when it is not known.
    if (item == kCwPitch && !m_pitchKnown && !readPitch())
        return;
    for (const nrd545::SteppedItem &it : nrd545::userSteppedItems())
        if (it.item == item) {
            // The next value is computed by nrd545::stepValue from the held value and the item's
            // table entry, then shown with its text.
            const int v = nrd545::stepValue(it, stepped.value(item).value, direction);
            setStepped(item, v, nrd545::steppedText(item, v));
        }
}

void frmUserdefs545::cmdSet_Click(int item)
{
    // Set is already disabled while the pitch is unknown; this check also stops a direct call.
    if (item == kCwPitch && !m_pitchKnown)
        return;
    // The held value is sent as it stands; a refusal leaves the label unchanged.
    if (NRD545A && stepped.contains(item))
        NRD545A->setUserdefs(int16_t(item), int16_t(stepped.value(item).value));
}

void frmUserdefs545::cmdDefaults_Click()
{
    // A click during a run, or while no receiver object exists, does nothing.
    if (m_resetting || !NRD545A)
        return;
    // Closing the window meanwhile waits for the run to end; a second press
    // would interleave two runs.
    Busy busy(this);
    m_resetting = true;
    cmdDefaults->setEnabled(false);
    {
        // The hourglass spans the whole run and ends with this block, after the receiver is
        // released.
        HourglassGuard hourglass;
        Receiver::hold(this, true);
        // A default the receiver did not take ends the run: only what it
        // took is shown.
        bool taken = true;
        // Items go in number order with Delay(20) before each; an item number in neither table
        // costs only the pause. The loop stops at the first refusal, so later items keep what they
        // show.
        for (int item = 1; item <= 32 && taken; ++item) {
            Delay(20);
            // Checked again after each pause, because Form_Unload resets the receiver object.
            if (!NRD545A)
                break;
            for (const nrd545::OptionItem &it : nrd545::userOptionItems()) {
                if (it.item != item)
                    continue;
                // The assignment inside the condition both records the answer for the loop and
                // ends this item on refusal.
                if (!(taken = NRD545A->setUserdefs(int16_t(item), int16_t(it.defaultIndex))))
                    break;
                // The button is selected only after the receiver took the default.
                options.value(item)->select(it.defaultIndex);
                if (item == kInputTuning)
                    paintPanelAttenuator(kLightYellow);
            }
            for (const nrd545::SteppedItem &it : nrd545::userSteppedItems()) {
                // Skipped when an option default for the same item was refused just above.
                if (it.item != item || !taken)
                    continue;
                if (!(taken = NRD545A->setUserdefs(int16_t(item), int16_t(it.start))))
                    break;
                // The auto-stop time has always read "3.0" after a reset.
                setStepped(item, it.start,
                           item == 22 ? QStringLiteral("3.0") : nrd545::steppedText(item, it.start));
                // The reset has set the pitch, so it now counts as known and can be stepped and
                // sent.
                if (item == kCwPitch) {
                    m_pitchKnown = true;
                    stepped.value(kCwPitch).cmd->setEnabled(true);
                }
            }
        }
        Receiver::hold(this, false);
    }
    // Both are restored only after the run and the hold have ended, so the button cannot start a
    // second run meanwhile.
    cmdDefaults->setEnabled(true);
    m_resetting = false;
}

// Exit closes the window through the form's own unload().
void frmUserdefs545::cmdExit_Click() { unload(); }

} // namespace tav
