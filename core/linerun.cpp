#include "core/linerun.h"

#include "core/comm.h"
#include "core/form.h"
#include "core/ui.h"

#include <algorithm>
#include <vector>

namespace tav {

namespace {
// Kept to the program's end: windows made before it may go after it.
std::vector<LineRun *> &runs()
{
    static auto *all = new std::vector<LineRun *>;
    return *all;
}
} // namespace

LineRun::LineRun(QWidget *window, std::function<bool()> running, std::function<void()> stop, QString caption)
    : m_window(window), m_running(std::move(running)), m_stop(std::move(stop)), m_caption(std::move(caption))
{
    runs().push_back(this);
}

LineRun::~LineRun()
{
    auto &all = runs();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool LineRun::begin()
{
    CommControl &port = rxPort();
    // The port the run starts on: its loss ends the run even while no tick
    // comes, as on a squelch hold or while a program waits for its time.
    connect(&port, &CommControl::lineLost, this, &LineRun::lineLost, Qt::UniqueConnection);
    if (port.lost()) {
        msgBox(port.closedText(), MsgIcon::Exclamation, m_caption);
        return false;
    }
    if (!m_note.isEmpty()) {
        m_note.clear();
        if (m_window && m_window->windowTitle() == m_notedTitle)
            m_window->setWindowTitle(m_plainTitle);
        narrowAgain();
    }
    return true;
}

bool LineRun::endIfLost()
{
    if (!rxPort().lost())
        return false;
    if (m_running())
        m_stop();
    return true;
}

void LineRun::lineLost() { endIfLost(); }

void LineRun::endFor(const QString &why)
{
    m_stop();
    m_note = why;
    if (!m_window)
        return;
    m_plainTitle = m_window->windowTitle();
    m_notedTitle = withNote(m_plainTitle);
    m_window->setWindowTitle(m_notedTitle);
    widenForNote();
}

void LineRun::widenForNote()
{
    // The note is the one place that says why the work stopped; a window of
    // a small fixed layout (the S-meter) would cut it in its title bar. It is
    // made wide enough until the note goes: the next start, or its closing,
    // after which it opens at its own size again.
    QWidget *w = m_window;
    const int need = titleBarWidth(w, m_notedTitle);
    if (w->width() >= need)
        return;
    if (!m_narrow) {
        m_narrow = Narrow{w->minimumWidth(), w->maximumWidth(), w->width()};
        if (auto *f = qobject_cast<TavForm *>(w))
            connect(f, &TavForm::unloaded, this, &LineRun::narrowAgain, Qt::UniqueConnection);
    }
    w->setMaximumWidth(std::max(w->maximumWidth(), need));
    w->setMinimumWidth(need);
    if (auto *f = qobject_cast<TavForm *>(w))
        f->resizeOnScreen(QSize(need, w->height()));
    else
        w->resize(need, w->height());
}

void LineRun::narrowAgain()
{
    if (!m_narrow || !m_window)
        return;
    QWidget *w = m_window;
    w->setMinimumWidth(m_narrow->minimum);
    w->setMaximumWidth(m_narrow->maximum);
    w->resize(m_narrow->width, w->height());
    m_narrow.reset();
}

QString LineRun::withNote(const QString &caption) const
{
    return m_note.isEmpty() ? caption : caption + QStringLiteral("  -  ") + m_note;
}

void LineRun::endOthers(const LineRun *keep, const QString &why)
{
    // A stop may close or open windows: the list is taken first.
    const std::vector<LineRun *> all = runs();
    for (LineRun *r : all)
        if (r != keep && std::find(runs().begin(), runs().end(), r) != runs().end() && r->m_running())
            r->endFor(why);
}

} // namespace tav
