#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// Skips the calling test where the accessibility desktop could not start, with the reason. Under CI,
// which runs as root with the packages installed, it fails instead: a skip there means the set-up broke.
#define STATDESK_SKIP_WITHOUT_ACCESSIBILITY_BUS(unavailable)                                                 \
    do {                                                                                                     \
        if (!(unavailable).isEmpty()) {                                                                      \
            QVERIFY2(!qEnvironmentVariableIsSet("CI"), qPrintable(unavailable));                             \
            QSKIP(qPrintable(unavailable));                                                                  \
        }                                                                                                    \
    } while (false)

namespace statdesk::test {

// A desktop of a test's own, as a screen reader user has it: a virtual X server, a session bus, and
// the accessibility (AT-SPI) bus with its registry, all stopped again when destroyed. The test starts
// it in main(), before its application object, so that Qt's bridge joins that bus:
//
//     AccessibilityDesktop desktop;
//     const bool ready = desktop.start();
//     if (ready)
//         desktop.enter();
//     QApplication application(argc, argv);
class AccessibilityDesktop final {
  public:
    AccessibilityDesktop() = default;
    ~AccessibilityDesktop();
    AccessibilityDesktop(const AccessibilityDesktop&) = delete;
    AccessibilityDesktop& operator=(const AccessibilityDesktop&) = delete;

    // False, with error() telling why, when a part cannot start or the registry does not answer.
    bool start();
    QString error() const { return m_error; }
    // The environment a program on this desktop runs with.
    QProcessEnvironment environment() const;
    // Puts this process on the desktop: the X server, the session bus, the xcb platform, and Qt's
    // accessibility on whatever the bus says (QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
    void enter() const;

  private:
    bool fail(const QString& error);
    bool waitForRegistry();

    QTemporaryDir m_runtime;
    QProcess m_display;
    QProcess m_sessionBus;
    QProcess m_busLauncher;
    QProcessEnvironment m_variables;
    QString m_error;
};

} // namespace statdesk::test
