#include "core/app_info.h"
#include "core/app_lifecycle.h"
#include "core/command_line.h"
#include "core/config_manager.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "core/ui_language.h"
#include "gui/application.h"
#include "gui/first_paint_reporter.h"
#include "gui/main_window.h"
#include "gui/single_instance.h"
#include "gui/translations.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>

namespace {

// How long a start waits for a starting instance (one that holds the lock) to listen.
constexpr int kInstanceStartWaitMs = 30000;

std::atomic_bool g_exitCleanupDone{false};

// Exceptions that escape outside any event handler (another thread, a destructor) end the
// process; they are logged first.
[[noreturn]] void onTerminate()
{
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            TOLBRIN_LOG_CRITICAL(lcMain).noquote()
                    << QStringLiteral("Uncaught exception: ") + QString::fromUtf8(e.what());
        } catch (...) {
            TOLBRIN_LOG_CRITICAL(lcMain) << "Uncaught exception of unknown type";
        }
    }
    std::abort();
}

void cleanupAtExit()
{
    if (!g_exitCleanupDone.exchange(true))
        cleanup_application();
}

// A signal caught before the event loop runs ends start-up here, with exit code 0.
bool interruptedBeforeEventLoop()
{
    const int signal = SignalWatcher::pending_signal();
    if (signal == 0)
        return false;
    if (signal == SIGINT)
        qCWarning(lcMain) << "⌨️  Application interrupted by user (Ctrl+C)";
    else
        qCWarning(lcMain) << "Received signal" << signal << "during start-up";
    return true;
}

// Hands the URLs to the instance that holds the lock: the exit code of this start, or -1 when
// that instance ended meanwhile and this start holds the lock now.
int handOverToInstance(InstanceLock &lock, const CommandLineRequest &request)
{
    // The instance listens once its window is up; until then there is no socket, or a stale one.
    const QDeadlineTimer deadline(kInstanceStartWaitMs);
    const QString socket = instance_socket_path();
    for (;;) {
        QString error;
        // A busy instance (still building its window) answers late: the URLs are not given up
        // for that.
        switch (hand_over_to_instance(socket, request.urls, kInstanceStartWaitMs, &error)) {
        case HandOverResult::Delivered:
            for (const QString &argument : request.ignored)
                std::fprintf(stderr, "Ignored an argument that is not an http(s) URL: %s\n",
                             logging::escape_outside_text(argument).toLocal8Bit().constData());
            std::printf("Handed %lld URLs to the running Tolbrin\n",
                        static_cast<long long>(request.urls.size()));
            return 0;
        case HandOverResult::Failed:
            std::fprintf(stderr, "The running Tolbrin did not take the URLs (%s)\n",
                         error.toLocal8Bit().constData());
            return 1;
        case HandOverResult::NoInstance:
            break;
        }
        if (lock.acquire() == InstanceLock::State::Held)
            return -1;
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "Tolbrin is running but does not answer on %s\n",
                         socket.toLocal8Bit().constData());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

int runApplication(int &argc, char **argv, const QElapsedTimer &startClock,
                   std::unique_ptr<TolbrinApplication> &app, const CommandLineRequest &request,
                   bool isInstance)
{
    // Logging follows the configuration, so the configuration is read first.
    Config config = load_enhanced_configuration();
    setup_enhanced_logging(config_flag(config.value(QStringLiteral("debug_logging")), false),
                           config_flag(config.value(QStringLiteral("save_logs")), true),
                           config_whole_number(config.value(QStringLiteral("max_log_size_mb")), 5),
                           config_whole_number(config.value(QStringLiteral("max_log_files")), 5));
    qCInfo(lcMain) << "Configuration loaded in" << startClock.elapsed() << "ms";
    if (interruptedBeforeEventLoop())
        return 0;

    app = std::make_unique<TolbrinApplication>(argc, argv);
    // Before any window text is made: the texts are made once, in this language.
    const QString language =
            ui_language::resolve(config.value(QStringLiteral("language")).toString());
    if (translations::install(language))
        qCInfo(lcMain).noquote() << QStringLiteral("Language: ") + language;
    apply_modern_application_style(*app, config);
    SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &SignalWatcher::signalReceived, app.get(), [](int signal) {
        qCWarning(lcMain) << "Received signal" << signal << ", shutting down";
        // Through the same guard as the exit path, so the clean-up runs once.
        cleanupAtExit();
        // Ends the event loop without closing the window: a termination signal does not run
        // the window's close handling.
        QCoreApplication::exit(0);
    });
    qCInfo(lcMain) << "Application object ready in" << startClock.elapsed() << "ms";

    FirstPaintReporter firstPaintReporter;
    // The window gets the very configuration loaded above.
    MainWindow window;
    qCInfo(lcMain) << "Main window created in" << startClock.elapsed() << "ms";
    if (qEnvironmentVariableIntValue("TOLBRIN_REPORT_FIRST_PAINT") == 1)
        window.installEventFilter(&firstPaintReporter);
    window.set_config(config);
    window.show();

    // first_run is cleared before any window timer can fire: the output-folder check that runs
    // a second later must see a started application.
    Settings &settings = window.settings();
    if (settings.flag(QStringLiteral("first_run"))) {
        settings.set(QStringLiteral("first_run"), false);
        settings.save();
    }
    // Without a private data folder the run goes on, but the user is told nothing is kept.
    if (const QString problem = PathManager::data_folder_problem(); !problem.isEmpty())
        window.show_message(problem, QStringLiteral("warning"));
    qCInfo(lcMain).noquote() << QStringLiteral("✅ Application started successfully in %1 seconds")
                                        .arg(double(startClock.elapsed()) / 1000.0, 0, 'f', 2);

    // Later starts hand their URLs to this window instead of opening another.
    SingleInstanceServer instanceServer(instance_socket_path());
    QObject::connect(&instanceServer, &SingleInstanceServer::request_received, &window,
                     [&window](const QStringList &urls, const QStringList &ignored) {
                         open_in_window(window, urls, ignored);
                     });
    QString listenError = QStringLiteral("this start could not take the instance lock");
    if (isInstance && instanceServer.listen(&listenError))
        qCInfo(lcMain).noquote() << QStringLiteral("Listening for other starts on ") +
                                            instanceServer.socket_path();
    else
        qCWarning(lcMain).noquote()
                << QStringLiteral("Other starts will open their own window: ") + listenError;
    if (!request.urls.isEmpty() || !request.ignored.isEmpty())
        open_in_window(window, request.urls, request.ignored);

    QTimer::singleShot(2000, &window, &MainWindow::start_startup_update_checks);
    return TolbrinApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer startClock;
    startClock.start();

    // The command line first: --help, --version and a hand-over to a running instance end here,
    // before any logging, configuration or window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = parse_command_line(arguments);
    switch (request.action) {
    case CommandLineRequest::Action::ShowHelp:
    case CommandLineRequest::Action::Fail: {
        // In the system's language, as command-line programs speak; nothing else is started.
        QCoreApplication core(argc, argv);
        translations::install(ui_language::resolve(QStringLiteral("system")));
        const bool help = request.action == CommandLineRequest::Action::ShowHelp;
        std::fputs(parse_command_line(arguments).output.toLocal8Bit().constData(),
                   help ? stdout : stderr);
        return help ? 0 : 2;
    }
    case CommandLineRequest::Action::ShowVersion:
        std::fputs(request.output.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Action::Run:
        break;
    }
    // One lock decides which process is this user's instance: the others hand their URLs over
    // and end, also while the instance is still starting.
    InstanceLock instanceLock(instance_lock_path());
    QString lockError;
    switch (instanceLock.acquire(&lockError)) {
    case InstanceLock::State::Held:
        break;
    case InstanceLock::State::Busy:
        if (const int code = handOverToInstance(instanceLock, request); code >= 0)
            return code;
        break;
    case InstanceLock::State::Unavailable:
        std::fprintf(stderr, "Cannot tell whether Tolbrin runs already (%s); starting\n",
                     lockError.toLocal8Bit().constData());
        break;
    }

    setup_enhanced_logging(false, false);
    const QString rule(60, u'=');
    qCInfo(lcMain).noquote() << rule;
    qCInfo(lcMain).noquote() << app_info::APP_NAME + u' ' + app_info::APP_VERSION;
    qCInfo(lcMain).noquote() << rule;
    qCInfo(lcMain).noquote() << QStringLiteral("Operating system: ") +
                                        QSysInfo::prettyProductName() + QStringLiteral(" (") +
                                        QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() +
                                        u')';
    qCInfo(lcMain).noquote() << QStringLiteral("Working folder: ") + QDir::currentPath();

    put_engine_dir_on_path();
    SignalWatcher::install_handlers();
    std::atexit(cleanupAtExit);
    std::set_terminate(onTerminate);

    std::unique_ptr<TolbrinApplication> app;
    int exitCode = 0;
    try {
        exitCode = runApplication(argc, argv, startClock, app, request, instanceLock.held());
    } catch (const std::exception &e) {
        report_startup_failure(QString::fromUtf8(e.what()));
        exitCode = 1;
    } catch (...) {
        report_startup_failure(QStringLiteral("unknown error"));
        exitCode = 1;
    }
    cleanupAtExit();
    return exitCode;
}
