/*
 * Provides the Qt controls, colours and modal boxes that the windows build on. Named factories
 * give each control its object name and focus rules. OptionGroup, CheckBox and VScroll keep a
 * value that the program can set either with or without running the click or change handling.
 * OptionGroup and VScroll also remember the last accepted value, so a value the receiver refuses
 * can be put back. msgBox and inputBox either show a real dialog or, when DialogScript is enabled,
 * record the box and answer it from the script's queues.
 */
#include "core/ui.h"

#include "core/exchange.h"

#include <QMouseEvent>

#include "core/textfile.h"

#include <memory>

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <utility>
#include <QMessageBox>
#include <QWheelEvent>

namespace tav {

ClickLabel::ClickLabel(const QString &name, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

// Fires only for a left-button release inside the label, so pressing and then dragging off the
// label cancels the click. The event still goes to QLabel afterwards.
void ClickLabel::mouseReleaseEvent(QMouseEvent *ev)
{
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(ev);
}


// The low byte is red and the high byte is blue. For example, kOrange 0x0080FF gives red 0xFF,
// green 0x80 and blue 0.
QColor vbColor(unsigned int bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

// Colours the Window, Button and Base roles, so plain widgets, buttons and editable fields all
// take the colour. Auto-fill makes the widget paint its Window colour behind itself.
void setBackColor(QWidget *w, unsigned int bbggrr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, vbColor(bbggrr));
    p.setColor(QPalette::Button, vbColor(bbggrr));
    p.setColor(QPalette::Base, vbColor(bbggrr));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

// Sets the text roles that match the ones setBackColor colours.
void setForeColor(QWidget *w, unsigned int bbggrr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, vbColor(bbggrr));
    p.setColor(QPalette::ButtonText, vbColor(bbggrr));
    p.setColor(QPalette::Text, vbColor(bbggrr));
    w->setPalette(p);
}

// ---- message boxes ----

bool DialogScript::enabled = false;
QList<ShownBox> DialogScript::shown;
QList<int> DialogScript::answers;
QList<std::optional<QString>> DialogScript::inputs;
std::function<void()> DialogScript::whileShown;

// Clears the recordings, the queued answers and the hook, but leaves `enabled` as it was.
void DialogScript::reset()
{
    shown.clear();
    answers.clear();
    inputs.clear();
    whileShown = nullptr;
}

int titleBarWidth(const QWidget *window, const QString &title)
{
    // The bar's buttons are each about a line and a half square.
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // Allows eight line heights for the icon, buttons and padding. With a 16-pixel line that is
    // 128 pixels added to the bold title's width.
    return fm.horizontalAdvance(title) + 8 * fm.height();
}

int msgBox(const QStringList &lines, MsgIcon icon, const QString &title, MsgButtons buttons, int defaultAnswer)
{
    const QString text = lines.join(QLatin1Char('\n'));
    // Scripted path: every box is recorded before the hook runs, so the hook can inspect it. The
    // answer comes from the queue first, then from defaultAnswer, and otherwise is vbOK for an
    // OK-only box and vbCancel for every other button set.
    if (DialogScript::enabled) {
        DialogScript::shown.append({text, title, icon, buttons, false, defaultAnswer});
        if (DialogScript::whileShown) {
            // A box raised from inside the hook does not run it again.
            const std::function<void()> hook = std::exchange(DialogScript::whileShown, nullptr);
            hook();
            // The hook is put back after it returns, so later boxes run it again.
            DialogScript::whileShown = hook;
        }
        if (!DialogScript::answers.isEmpty())
            return DialogScript::answers.takeFirst();
        if (defaultAnswer != 0)
            return defaultAnswer;
        return (buttons == MsgButtons::OK) ? vbOK : vbCancel;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        break;
    }
    // In a Save/Discard/Cancel box, vbYes and vbNo name Save and Discard, matching how exec's
    // result is mapped back below.
    switch (defaultAnswer) {
    case vbOK: box.setDefaultButton(QMessageBox::Ok); break;
    case vbCancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case vbYes:
        box.setDefaultButton(buttons == MsgButtons::SaveDiscardCancel ? QMessageBox::Save : QMessageBox::Yes);
        break;
    case vbNo:
        box.setDefaultButton(buttons == MsgButtons::SaveDiscardCancel ? QMessageBox::Discard : QMessageBox::No);
        break;
    default: break;
    }
    // The window system cuts a title its bar cannot hold ("Fir...on" over a
    // short "VER 1.06").
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box, title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Held for the whole of exec, because it lives until the function returns.
    const Exchange::InputOpening answerable(&box);
    // Save maps to vbYes and Discard to vbNo. Closing the box any other way, such as with Escape
    // or the close button, counts as vbCancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Yes:
    case QMessageBox::Save: return vbYes;
    case QMessageBox::No:
    case QMessageBox::Discard: return vbNo;
    default: return vbCancel;
    }
}

bool acceptLatin1Entry(const QString &text, const QString &what)
{
    if (isLatin1(text))
        return true;
    // Each quoted, so that a dash or a quote mark does not read as the sentence's own.
    QList<char32_t> bad;
    QString quoted;
    // Gathers each distinct character above 0xFF once, in order of first appearance. For example,
    // "a→b→c" yields the single entry "→".
    for (char32_t c : text.toUcs4())
        if (c > 0xff && !bad.contains(c)) {
            bad << c;
            quoted += (quoted.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('"') +
                      QString::fromUcs4(&c, 1) + QLatin1Char('"');
        }
    msgBox(QStringList{what + QStringLiteral(" holds characters that Tavorin's files cannot keep: ") + shownText(quoted, 40),
                       QStringLiteral("Only Latin-1 letters and signs can be saved; please type it without them.")},
           MsgIcon::Exclamation, QStringLiteral("Input Error"));
    return false;
}

namespace {

// The first of `separators` in `text`, or a null QChar.
QChar separatorIn(const QString &text, const QString &separators)
{
    for (QChar c : text)
        if (separators.contains(c))
            return c;
    return QChar();
}

} // namespace

void keepLatin1(QLineEdit *box, const QString &what, const QString &separators)
{
    // Shared by both handlers. It holds the latest text that was Latin-1 and free of separators,
    // whether typed or set by the program.
    auto last = std::make_shared<QString>(box->text());
    // textChanged also fires for setText from the program, so text set that way becomes the
    // fallback when it is acceptable.
    QObject::connect(box, &QLineEdit::textChanged, box, [last, separators](const QString &t) {
        if (isLatin1(t) && separatorIn(t, separators).isNull())
            *last = t;
    });
    // textEdited fires only for user edits, so the setText below cannot loop back into this
    // handler.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, last, what, separators](const QString &t) {
        const QChar sep = separatorIn(t, separators);
        if (isLatin1(t) && sep.isNull())
            return;
        box->setText(*last);
        // A text that fails Latin-1 gets only that message and returns here. Reaching the next
        // message means the fault was a separator, and `sep` names the first one found.
        if (!acceptLatin1Entry(t, what))
            return;
        msgBox(QStringList{what + QStringLiteral(" cannot hold \"") + sep + QStringLiteral("\": the file uses it between its fields."),
                           QStringLiteral("Please type it without that sign.")},
               MsgIcon::Exclamation, QStringLiteral("Input Error"));
    });
}

std::optional<QStringList> readKindFile(const QString &path, const TextLimits &limits, QString *why,
                                        qint64 *pastWithText)
{
    // On failure, `why` is filled only when the caller passed a pointer for it. The cut is
    // reported after *pastWithText is stored, and the kept lines are moved out to the caller.
    std::optional<TextLines> read = readTextFile(path, limits);
    if (!read) {
        if (why)
            *why = readFailureReason(path);
        return std::nullopt;
    }
    if (pastWithText)
        *pastWithText = read->pastWithText;
    if (read->cut)
        reportFileCut(QFileInfo(path).fileName(), limits.maxLines);
    return std::move(read->lines);
}

namespace {
// The first line of the message is "The file <name>", and each line of `said` follows on its own
// line.
void reportCut(const QString &fileName, const QStringList &said, const QString &title = QStringLiteral("Error"))
{
    msgBox(QStringList{QStringLiteral("The file ") + fileName} + said, MsgIcon::Exclamation, title);
}
} // namespace

void reportFileCut(const QString &fileName, int kept)
{
    reportCut(fileName, {QStringLiteral("has more lines than a file of its kind holds."),
                         QStringLiteral("Only its first ") + QString::number(kept) + QStringLiteral(" lines are loaded.")});
}

void reportFieldsCut(const QString &fileName, const QList<FieldCut> &cuts, const QString &title)
{
    if (cuts.isEmpty())
        return;
    QStringList lines;
    for (const FieldCut &c : cuts) {
        // Only the first cut's line begins with "has", so that it continues the opening line. For
        // example, "The file a.txt" / "has more cells in a line…" / "Only the first 8 cells of
        // each line are loaded." / "It has notes longer…".
        const QString has = lines.isEmpty() ? QStringLiteral("has ") : QStringLiteral("It has ");
        const QString kept = QStringLiteral("Only the first ") + QString::number(c.kept) + QLatin1Char(' ');
        if (c.characters)
            lines << has + c.fields + QStringLiteral(" longer than a file of its kind holds.")
                  << kept + QStringLiteral("characters of each are loaded.");
        else
            lines << has + QStringLiteral("more ") + c.fields + QStringLiteral(" in a line than a file of its kind holds.")
                  << kept + c.fields + QStringLiteral(" of each line are loaded.");
    }
    reportCut(fileName, lines, title);
}

std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (DialogScript::enabled) {
        // Recorded with isInput set. An empty queue answers as Cancel does, and a queued
        // std::nullopt also acts as a Cancel.
        DialogScript::shown.append({prompt, title, MsgIcon::None, MsgButtons::OKCancel, true});
        if (!DialogScript::inputs.isEmpty())
            return DialogScript::inputs.takeFirst();
        return std::nullopt;
    }
    QInputDialog box;
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    const Exchange::InputOpening answerable(&box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// ---- busy pointer ----

HourglassGuard::HourglassGuard() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
// Qt keeps override cursors on a stack, so nested guards restore the pointer in order.
HourglassGuard::~HourglassGuard() { QGuiApplication::restoreOverrideCursor(); }

// ---- option groups ----

QRadioButton *OptionGroup::add(int index, const QString &baseName, const QString &text, QWidget *parent)
{
    // Grows the list with null entries, so indexes may be added in any order or with gaps. Methods
    // that walk the list skip the nulls.
    if (m_buttons.size() <= index)
        m_buttons.resize(index + 1, nullptr);
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(baseName + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'));
    // The group enforces exclusivity itself in show(). As a result, Qt's own click toggles the
    // button and can even turn a checked one off.
    b->setAutoExclusive(false);
    m_buttons[index] = b;
    connect(b, &QRadioButton::clicked, this, [this, index, b] {
        // The click has toggled the button: checked now, it was not before,
        // and the choice before was whichever other one is checked.
        m_before = index;
        if (b->isChecked()) {
            m_before = -1;
            for (int i = 0; i < m_buttons.size(); ++i)
                if (i != index && m_buttons[i] && m_buttons[i]->isChecked())
                    m_before = i;
        }
        // A user's click selects this one and clears the others.
        show(index);
        emit clicked(index);
    });
    return b;
}

void OptionGroup::show(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i])
            m_buttons[i]->setChecked(i == index);
}

// With m_before at -1, nothing was chosen before, so every button ends up cleared.
void OptionGroup::putBack() { show(m_before); }

QRadioButton *OptionGroup::button(int index) const
{
    return (index >= 0 && index < m_buttons.size()) ? m_buttons[index] : nullptr;
}

// Does nothing for an out-of-range or missing index, or for a button already checked, so clicked
// is never emitted for a choice that did not change.
void OptionGroup::select(int index)
{
    QRadioButton *b = button(index);
    if (!b)
        return;
    if (b->isChecked())
        return;
    m_before = selected();
    show(index);
    emit clicked(index);
}

int OptionGroup::selected() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] && m_buttons[i]->isChecked())
            return i;
    return -1;
}

// ---- check boxes ----

CheckBox::CheckBox(const QString &name, const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    setObjectName(name);
    // Fires only for user clicks, because setChecked does not emit clicked. setValue emits
    // clickedValue itself for changes made by the program.
    connect(this, &QCheckBox::clicked, this, [this] { emit clickedValue(value()); });
}

void CheckBox::setValue(int v)
{
    const bool on = v != 0;
    if (on == isChecked())
        return;
    setChecked(on);
    emit clickedValue(value());
}

// ---- scroll bars ----

VScroll::VScroll(const QString &name, QWidget *parent) : QScrollBar(Qt::Vertical, parent)
{
    setObjectName(name);
    setTracking(false); // the change handling runs when the thumb is let go
    // Qt's arrows and page areas act by their place (the upper ones lower the
    // value) whatever the appearance. A bar with its larger value at the top
    // turns every step round, so the upper arrow and page area move the value
    // towards the top value, as the keys and the wheel do.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (m_top <= m_bottom)
            return;
        switch (action) {
        case SliderSingleStepAdd: setSliderPosition(value() - singleStep()); break;
        case SliderSingleStepSub: setSliderPosition(value() + singleStep()); break;
        case SliderPageStepAdd: setSliderPosition(value() - pageStep()); break;
        case SliderPageStepSub: setSliderPosition(value() + pageStep()); break;
        default: break;
        }
    });
}

void VScroll::setEnds(int top, int bottom)
{
    m_top = top;
    m_bottom = bottom;
    setInvertedAppearance(top > bottom);
    // With the steps turned round above, the keys need the inverted controls
    // to end up towards the top too; the wheel is handled on its own.
    setInvertedControls(top > bottom);
    // The range is always given low to high. For example, setEnds(255, 0) gives a range of 0 to
    // 255 with an inverted appearance.
    setRange(qMin(top, bottom), qMax(top, bottom));
}

void VScroll::showValue(int v)
{
    {
        // Scoped so that only setValue is silenced. m_taken reads the value after Qt has clamped
        // it; showing 300 on a 0 to 255 bar records 255.
        const QSignalBlocker quiet(this);
        setValue(v);
    }
    m_taken = value();
}

void VScroll::putBackTaken()
{
    const QSignalBlocker quiet(this);
    // Emits no valueChanged, so a refused value does not trigger the change handling again.
    setValue(m_taken);
}

void VScroll::wheelEvent(QWheelEvent *ev)
{
    // The wheel moves the value directly (no step action), so it is right
    // without inverted controls: away from the user goes towards the top.
    const bool inv = invertedControls();
    // Inverted controls are switched off only for this one event, and the old setting is restored
    // afterwards.
    setInvertedControls(false);
    QScrollBar::wheelEvent(ev);
    setInvertedControls(inv);
}

// ---- spin button ----

SpinButton::SpinButton(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setObjectName(name + QStringLiteral("_up"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(name + QStringLiteral("_down"));
    m_down->setArrowType(Qt::DownArrow);
    lay->addWidget(m_up);
    lay->addWidget(m_down);
    // Each arrow's click is passed straight on as the widget's own signal.
    connect(m_up, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel *makeNoteLabel(const QString &name, QWidget *parent)
{
    QLabel *l = makeLabel(name, QString(), parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QGroupBox *makeFrame(const QString &name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // This keeps a focused button from becoming the default that Enter presses inside a dialog.
    b->setAutoDefault(false);
    return b;
}

QComboBox *makeEntryCombo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // NoInsert means that pressing Enter leaves the item list unchanged.
    c->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo completes typed text from its items by default:
    // "6" typed as a bound would become "6.2" from the list.
    c->setCompleter(nullptr);
    return c;
}

QPushButton *arrayButton(const QString &base, int index, const QString &caption, QWidget *parent)
{
    return makeButton(base + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'), caption, parent);
}

QPushButton *makePanelButton(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *b = makeButton(name, caption, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *panelButton(const QString &base, int index, const QString &caption, QWidget *parent)
{
    return makePanelButton(base + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'), caption, parent);
}

QPushButton *colouredButton(const QString &name, const QString &caption, unsigned bbggrr, QWidget *parent)
{
    QPushButton *b = makePanelButton(name, caption, parent);
    setBackColor(b, bbggrr);
    return b;
}

VScroll *makeBar(const QString &name, int top, int bottom, int small, int large, QWidget *parent)
{
    auto *v = new VScroll(name, parent);
    // The ends are set before the steps, and they set the range the bar's value lives in.
    v->setEnds(top, bottom);
    v->setSmallChange(small);
    v->setLargeChange(large);
    v->setMinimumHeight(kBarHeight);
    return v;
}

VScroll *makePanelBar(const QString &name, int top, int bottom, int small, int large, QWidget *parent)
{
    VScroll *v = makeBar(name, top, bottom, small, large, parent);
    // The bar keeps wheel and mouse use, but it cannot take focus from the frequency box.
    v->setFocusPolicy(Qt::NoFocus);
    return v;
}

} // namespace tav
