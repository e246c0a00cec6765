#include "ui/x11/x_session_client.h"

#include <X11/ICE/ICElib.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/x11/x_event_loop.h"

namespace teklo::ui::x11 {

namespace {

constexpr const char* kProgramName = "teklo";

// Set by the error handlers when an error leaves the connection unusable.
// The libraries' handlers carry no context; a program has one session
// connection.
bool g_connectionBroken = false;

void NoteIceError(IceConn, Bool, int, unsigned long, int, int severity, IcePointer) {
    if (severity != IceCanContinue) {
        g_connectionBroken = true;
    }
}

void NoteSessionError(SmcConn, Bool, int, unsigned long, int, int severity, SmPointer) {
    if (severity != IceCanContinue) {
        g_connectionBroken = true;
    }
}

void NoteIoError(IceConn) {
    g_connectionBroken = true;
}

std::string ProgramPath() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return kProgramName;
    }
    return std::string(path.data(), static_cast<std::size_t>(length));
}

std::string UserName() {
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_name != nullptr) {
        return user->pw_name;
    }
    return std::to_string(getuid());
}

// While it lives, standard error goes nowhere: the transport layer under
// libICE prints its own complaint about an address it cannot use, and the
// note after the attempt says it in one line.
class StderrSilenced {
  public:
    StderrSilenced() : m_saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~StderrSilenced() {
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

  private:
    int m_saved;
};

// One property as the session manager keeps it.
struct Property {
    std::string name;
    std::string type;
    std::vector<std::string> values;
};

void SetProperties(SmcConn connection, std::vector<Property>& properties) {
    std::vector<std::vector<SmPropValue>> values(properties.size());
    std::vector<SmProp> props(properties.size());
    std::vector<SmProp*> list;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        for (std::string& value : properties[i].values) {
            values[i].push_back({static_cast<int>(value.size()), value.data()});
        }
        props[i] = {properties[i].name.data(), properties[i].type.data(),
                    static_cast<int>(values[i].size()), values[i].data()};
        list.push_back(&props[i]);
    }
    SmcSetProperties(connection, static_cast<int>(list.size()), list.data());
}

}  // namespace

// libICE's and libSM's default handlers exit the program on a broken
// connection; these only mark it broken. A write to a session manager that
// has gone must fail with EPIPE rather than raise SIGPIPE, which would end
// the program.
class XSessionClient::QuietErrors {
  public:
    QuietErrors()
        : m_iceErrors(IceSetErrorHandler(NoteIceError)),
          m_ioErrors(IceSetIOErrorHandler(NoteIoError)),
          m_sessionErrors(SmcSetErrorHandler(NoteSessionError)) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &m_brokenPipe);
        g_connectionBroken = false;
    }
    ~QuietErrors() {
        sigaction(SIGPIPE, &m_brokenPipe, nullptr);
        SmcSetErrorHandler(m_sessionErrors);
        IceSetIOErrorHandler(m_ioErrors);
        IceSetErrorHandler(m_iceErrors);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

  private:
    IceErrorHandler m_iceErrors;
    IceIOErrorHandler m_ioErrors;
    SmcErrorHandler m_sessionErrors;
    struct sigaction m_brokenPipe {};
};

void XSessionClient::ConnectionCloser::operator()(SmcConn connection) const {
    SmcCloseConnection(connection, 0, nullptr);
}

XSessionClient::XSessionClient(XEventLoop& loop, TApplication& application)
    : m_application(application) {
    const char* address = std::getenv("SESSION_MANAGER");
    if (address == nullptr || *address == '\0') {
        return;
    }
    m_ready = epoll_create1(EPOLL_CLOEXEC);
    if (m_ready < 0) {
        return;
    }
    Register(address);
    if (m_connection) {
        loop.WatchFd(m_ready, [this] { ProcessMessages(); });
    }
}

XSessionClient::~XSessionClient() {
    m_connection.reset();
    m_quietErrors.reset();
    if (m_ready >= 0) {
        close(m_ready);
    }
}

void XSessionClient::Register(const char* address) {
    m_quietErrors = std::make_unique<QuietErrors>();
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = [](SmcConn connection, SmPointer, int, Bool, int, Bool) {
        SmcSaveYourselfDone(connection, True);
    };
    callbacks.die.callback = [](SmcConn, SmPointer self) {
        static_cast<XSessionClient*>(self)->m_application.Terminate();
    };
    callbacks.die.client_data = this;
    callbacks.save_complete.callback = [](SmcConn, SmPointer) {};
    callbacks.shutdown_cancelled.callback = [](SmcConn, SmPointer) {};
    constexpr unsigned long kMask = SmcSaveYourselfProcMask | SmcDieProcMask |
                                    SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask;
    char* clientId = nullptr;
    std::array<char, 256> error{};
    {
        const StderrSilenced quiet;
        m_connection.reset(SmcOpenConnection(nullptr, this, SmProtoMajor, SmProtoMinor, kMask,
                                             &callbacks, nullptr, &clientId,
                                             static_cast<int>(error.size()), error.data()));
    }
    std::free(clientId);
    if (!m_connection) {
        m_quietErrors.reset();
        std::fprintf(stderr, "teklo: no session manager at %s (%s); the clock runs without one\n",
                     address, error.data());
        return;
    }
    const std::string path = ProgramPath();
    std::vector<Property> properties{
        {SmProgram, SmARRAY8, {kProgramName}},
        {SmUserID, SmARRAY8, {UserName()}},
        {SmRestartStyleHint, SmCARD8, {std::string(1, static_cast<char>(SmRestartNever))}},
        {SmRestartCommand, SmLISTofARRAY8, {path}},
        {SmCloneCommand, SmLISTofARRAY8, {path}},
    };
    SetProperties(m_connection.get(), properties);

    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = IceConnectionNumber(SmcGetIceConnection(m_connection.get()));
    if (epoll_ctl(m_ready, EPOLL_CTL_ADD, event.data.fd, &event) != 0) {
        Disconnect();
    }
}

void XSessionClient::ProcessMessages() {
    if (!m_connection) {
        return;
    }
    const IceProcessMessagesStatus status =
        IceProcessMessages(SmcGetIceConnection(m_connection.get()), nullptr, nullptr);
    if (status == IceProcessMessagesConnectionClosed) {
        // libICE has freed the connection itself; closing the client
        // connection would touch it.
        static_cast<void>(m_connection.release());
    }
    if (status != IceProcessMessagesSuccess || g_connectionBroken) {
        Disconnect();
    }
}

void XSessionClient::Disconnect() {
    if (m_connection) {
        const int fd = IceConnectionNumber(SmcGetIceConnection(m_connection.get()));
        epoll_ctl(m_ready, EPOLL_CTL_DEL, fd, nullptr);
        m_connection.reset();
    }
    m_quietErrors.reset();
}

}  // namespace teklo::ui::x11
