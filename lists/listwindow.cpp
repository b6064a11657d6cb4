/*
 * Builds the window the list forms share, and holds the helpers the list and log windows use for
 * frequencies and loading. The constructor stacks a one-row title grid over the list grid, lays a
 * notice label over the grid's viewport, and adds a row of buttons with the frequency box and the
 * file-name label. It routes button clicks to the handlers and grid clicks to each subclass's
 * gridClick. Form_Load returns the window to its small, empty state and registers it as a
 * frequency-box link; Form_Unload removes that link. The height toggle flips m_large, and
 * applyHeight then sizes the grid first and the window after it.
 */
#include "lists/listwindow.h"

#include "hub/frmLoadfile.h"
#include "hub/hub.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "core/textfile.h"
#include "core/ui.h"
#include "drivers/receiver.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace tav::lists {

FrequencyBox::FrequencyBox(QWidget *parent) : QLineEdit(parent) { setObjectName(QStringLiteral("txtFrequencyA")); }

void FrequencyBox::keyPressEvent(QKeyEvent *ev)
{
    // Return and Enter from the keypad both tune; the event is accepted and the base class is not
    // called, so the key goes no further.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        ev->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(ev);
}

// The base class is not called, so a double-click does not select a word; it only empties the box.
void FrequencyBox::mouseDoubleClickEvent(QMouseEvent *ev)
{
    ev->accept();
    clear();
}

void tuneToText(const QString &text) { hub().Change2FreqA(numericValue(text)); }

bool keepableFrequency(const QString &text, const QString &title)
{
    const QString t = text.trimmed();
    // A number starts with a digit, or with "." and then a digit: ".5" passes, while "." alone,
    // "?" and "-5" do not.
    const bool number = !t.isEmpty() && (t[0].isDigit() || (t[0] == QLatin1Char('.') && t.size() > 1 && t[1].isDigit()));
    const double khz = number ? numericValue(t) : 0;
    // Both ends of the receiver's range are allowed.
    if (number && khz >= goModel().freqMinKHz && khz <= goModel().freqMaxKHz)
        return true;
    msgBox(QStringList{t.isEmpty() ? QStringLiteral("The panel shows no frequency.")
                                   : QStringLiteral("The panel shows no frequency (\"%1\").").arg(shownText(t, 20)),
                       QStringLiteral("Nothing is kept until the receiver's frequency is known.")},
           MsgIcon::Exclamation, title);
    return false;
}


void showLoadDialog(TavForm *owner, FileKind kind, StationDb db)
{
    // The busy guard lasts until the dialog returns and ends when the function leaves.
    TavForm::Busy busy(owner);
    frmLoadfile::showFor(kind, db);
}

ListWindow::ListWindow(WindowId id, const QString &caption,
                       FileKind fileKind, const QString &loadCaption, const QString &gridName, int columns,
                       const QVector<int> &gridWidths, const QVector<int> &titleWidths, const QString &dbLabelName)
    : TavForm(id), m_kind(fileKind)
{
    setWindowTitle(caption);
    auto *top = new QVBoxLayout(this);
    cmdHeigh = makeButton(QStringLiteral("cmdHeigh"), QStringLiteral("L"), this);
    cmdHeigh->setFixedWidth(28);
    titles = new TextGridModel(1, int(titleWidths.size()), this);
    grdTitles = makeGridView(QStringLiteral("grdTitles"), titles, titleWidths, this);
    grdTitles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTitles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is exactly one row plus the frame above and below, so no second row or scroll bar
    // can show.
    grdTitles->setFixedHeight(grdTitles->verticalHeader()->defaultSectionSize() + 2 * grdTitles->frameWidth());
    grdTitles->setFocusPolicy(Qt::NoFocus);
    // The titles stand straight above the list's columns.
    top->addWidget(grdTitles);

    model = new ListGridModel(columns, this);
    grid = makeGridView(gridName, model, gridWidths, this);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(grid, 1);
    // The label is a child of the viewport, and a layout on the viewport centres it over the
    // visible area. It lets mouse events through, so clicks still reach the cells under it.
    lblGridNotice = makeLabel(QStringLiteral("lblGridNotice"), QString(), grid->viewport());
    lblGridNotice->setAlignment(Qt::AlignCenter);
    lblGridNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *over = new QVBoxLayout(grid->viewport());
    over->addWidget(lblGridNotice);
    lblGridNotice->hide();
    connect(grid, &QTableView::clicked, this, [this](const QModelIndex &i) { gridClick(i.row(), i.column()); });

    auto *cmds = new QHBoxLayout;
    top->addLayout(cmds);
    cmdDiduzu = makeButton(QStringLiteral("cmdDiduzu"), QStringLiteral("DiDuzu"), this);
    cmdLoad = makeButton(QStringLiteral("cmdLoad"), loadCaption, this);
    txtFrequencyA = new FrequencyBox(this);
    txtFrequencyA->setMaximumWidth(110);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    lblDbname = makeLabel(dbLabelName, QString(), this);
    lblDbname->setTextFormat(Qt::PlainText);
    lblDbname->setFrameShape(QFrame::Panel);
    lblDbname->setFrameShadow(QFrame::Sunken);
    cmds->addWidget(cmdHeigh);
    cmds->addWidget(cmdDiduzu);
    cmds->addWidget(cmdLoad);
    cmds->addWidget(txtFrequencyA);
    cmds->addWidget(lblDbname, 1);
    cmds->addWidget(cmdExit);

    connect(cmdHeigh, &QPushButton::clicked, this, &ListWindow::cmdHeigh_Click);
    connect(cmdDiduzu, &QPushButton::clicked, this, &ListWindow::cmdDiduzu_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &ListWindow::cmdLoad_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ListWindow::cmdExit_Click);
    connect(txtFrequencyA, &FrequencyBox::enterPressed, this, &ListWindow::txtFrequencyA_KeyEnter);

    // Just the given columns show; the own list's eighth frequency and its
    // mode letter lie beyond the visible width.
    int width = 0;
    // Only the columns in gridWidths are summed; any further model columns stay out of view.
    for (int c = 0; c < gridWidths.size(); ++c)
        width += grid->columnWidth(c);
    const QMargins m = top->contentsMargins();
    // The vertical scroll bar is always on, so its width is always added, together with the layout
    // margins and both frames.
    width += m.left() + m.right() + 2 * grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    resize(width, gridHeightPixels(this, kSmallWindow));
}

void ListWindow::Form_Load()
{
    // Every load starts small, whatever the last one left.
    m_large = false;
    applyHeight();
    model->clear();
    txtFrequencyA->clear();
    lblDbname->clear();
    showGridNotice(QString());
    // The cast selects the FrequencyBoxLink base, so the hub's showTunedFrequency calls reach this
    // window's box.
    links::add(static_cast<FrequencyBoxLink *>(this));
}

void ListWindow::showGridNotice(const QString &text)
{
    lblGridNotice->setText(text);
    lblGridNotice->setVisible(!text.isEmpty());
}

void ListWindow::Form_Unload() { links::remove(static_cast<FrequencyBoxLink *>(this)); }

void ListWindow::applyHeight()
{
    // The caption names the size the next click gives: "L" while the window is small.
    cmdHeigh->setText(m_large ? QStringLiteral("S") : QStringLiteral("L"));
    grid->setFixedHeight(gridHeightPixels(grid, m_large ? kLargeGrid : kSmallGrid));
    // The window's minimum follows the grid now, or the old one holds the
    // window at the large height.
    layout()->activate();
    // The width is kept; only the height changes.
    resize(width(), gridHeightPixels(this, m_large ? kLargeWindow : kSmallWindow));
}

void ListWindow::cmdHeigh_Click()
{
    m_large = !m_large;
    applyHeight();
    update();
}

void ListWindow::cmdDiduzu_Click() { showChosenPanel(); }

void ListWindow::cmdExit_Click() { unload(); }

void ListWindow::cmdLoad_Click() { showLoadDialog(this, m_kind); }

void ListWindow::txtFrequencyA_KeyEnter() { tuneToText(txtFrequencyA->text()); }

} // namespace tav::lists
