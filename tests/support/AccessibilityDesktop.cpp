#include "AccessibilityDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace statdesk::test {

namespace {

const QString BusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// Xvfb and dbus-daemon write what a client needs (display number, bus address) as their first line.
QString firstLine(QProcess& process) {
    if (!process.waitForStarted(5000))
        return {};
    const QDeadlineTimer deadline(10000);
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// What dbus-send printed, or nothing when it failed.
QString ask(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess dbusSend;
    dbusSend.setProcessEnvironment(environment);
    dbusSend.start(QStringLiteral("dbus-send"), arguments);
    if (!dbusSend.waitForFinished(10000) || dbusSend.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(dbusSend.readAllStandardOutput());
}

} // namespace

AccessibilityDesktop::~AccessibilityDesktop() {
    // The launcher takes its bus and the registry on it down with it.
    for (QProcess* process : {&m_busLauncher, &m_sessionBus, &m_display}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

bool AccessibilityDesktop::fail(const QString& error) {
    m_error = error;
    return false;
}

bool AccessibilityDesktop::start() {
    for (const char* program : {"Xvfb", "dbus-daemon", "dbus-send"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return fail(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program)));
    if (!QFile::exists(BusLauncher))
        return fail(BusLauncher + QStringLiteral(" is not installed (Debian package at-spi2-core)"));
    if (!m_runtime.isValid())
        return fail(QStringLiteral("no temporary folder: ") + m_runtime.errorString());

    m_display.start(QStringLiteral("Xvfb"),
                    {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    const QString display = firstLine(m_display);
    if (display.isEmpty())
        return fail(QStringLiteral("Xvfb did not start: ") +
                    QString::fromLocal8Bit(m_display.readAllStandardError()));
    m_variables.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);

    m_sessionBus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    const QString address = firstLine(m_sessionBus);
    if (address.isEmpty())
        return fail(QStringLiteral("the session bus did not start: ") +
                    QString::fromLocal8Bit(m_sessionBus.readAllStandardError()));
    m_variables.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // The accessibility bus's socket goes into the runtime folder, where no other desktop has one.
    m_variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());

    m_busLauncher.setProcessEnvironment(environment());
    m_busLauncher.setProcessChannelMode(QProcess::MergedChannels);
    m_busLauncher.start(BusLauncher, {"--launch-immediately"});
    if (!m_busLauncher.waitForStarted(5000))
        return fail(BusLauncher + QStringLiteral(" did not start: ") + m_busLauncher.errorString());
    return waitForRegistry();
}

// The session bus names the accessibility bus once the launcher has it running, and the registry
// that programs join answers on it (the bus starts it on the first call).
bool AccessibilityDesktop::waitForRegistry() {
    QString answer;
    for (const QDeadlineTimer deadline(15000); answer.isEmpty() && !deadline.hasExpired();
         QThread::msleep(100))
        answer = ask(environment(), {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                     "org.a11y.Bus.GetAddress"});
    const qsizetype open = answer.indexOf(QLatin1Char('"'));
    const QString bus = answer.mid(open + 1, answer.lastIndexOf(QLatin1Char('"')) - open - 1);
    if (open < 0 || !bus.startsWith(QStringLiteral("unix:")))
        return fail(QStringLiteral("the accessibility bus did not come up: ") + answer +
                    QString::fromLocal8Bit(m_busLauncher.readAll()));
    if (ask(environment(), {QStringLiteral("--bus=") + bus, "--print-reply", "--dest=org.a11y.atspi.Registry",
                            "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"})
            .isEmpty())
        return fail(QStringLiteral("the registry does not answer on the accessibility bus ") + bus);
    return true;
}

QProcessEnvironment AccessibilityDesktop::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_variables);
    return environment;
}

void AccessibilityDesktop::enter() const {
    for (const QString& name : m_variables.keys())
        qputenv(name.toLocal8Bit().constData(), m_variables.value(name).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

} // namespace statdesk::test
