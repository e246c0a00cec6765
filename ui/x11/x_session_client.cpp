#include "ui/x11/x_session_client.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/application.h"
#include "ui/x11/session_errors.h"
#include "ui/x11/session_library.h"
#include "ui/x11/x_event_loop.h"

namespace teklo::ui::x11 {

namespace {

constexpr const char* kProgramName = "teklo";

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

// The connection to the manager that SESSION_MANAGER names, with the
// callbacks given; null, with the reason in `error`, when it cannot be made.
// Within it libSM registers its protocol with libICE, which keeps that record
// until the process ends and has no call to free it. Once libICE is unloaded
// LeakSanitizer reports the record, and names no function of the unloaded
// libraries, so tests/lsan.supp names this one.
SmcConn OpenSessionConnection(const SessionFunctions& sm, SmPointer context,
                              SmcCallbacks& callbacks, std::array<char, 256>& error) {
    constexpr unsigned long kMask = SmcSaveYourselfProcMask | SmcDieProcMask |
                                    SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask;
    char* clientId = nullptr;
    const StderrSilenced quiet;
    SmcConn connection =
        sm.SmcOpenConnection(nullptr, context, SmProtoMajor, SmProtoMinor, kMask, &callbacks,
                             nullptr, &clientId, static_cast<int>(error.size()), error.data());
    std::free(clientId);
    return connection;
}

// One property as the session manager keeps it.
struct Property {
    std::string name;
    std::string type;
    std::vector<std::string> values;
};

void SetProperties(const SessionFunctions& sm, SmcConn connection,
                   std::vector<Property>& properties) {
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
    sm.SmcSetProperties(connection, static_cast<int>(list.size()), list.data());
}

// The client connection owns its ICE connection: SmcCloseConnection
// closes both.
struct ConnectionCloser {
    decltype(SessionFunctions::SmcCloseConnection) close;
    void operator()(SmcConn connection) const { close(connection, 0, nullptr); }
};
using ConnectionHandle = std::unique_ptr<std::remove_pointer_t<SmcConn>, ConnectionCloser>;

}  // namespace

// Its members go in the reverse order of their declaration: the connection
// is closed, then its errors are no longer watched (the last watch puts the
// handlers in force before back), and only then are the libraries unloaded,
// so never under an open connection.
struct XSessionClient::Session {
    explicit Session(SessionLibrary loaded)
        : library(std::move(loaded)),
          sm(library.Functions()),
          errors(sm),
          connection(nullptr, ConnectionCloser{sm.SmcCloseConnection}) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionLibrary library;
    const SessionFunctions& sm;
    SessionErrorWatch errors;
    ConnectionHandle connection;
};

XSessionClient::XSessionClient(XEventLoop& loop, TApplication& application)
    : m_application(application) {
    const char* address = std::getenv("SESSION_MANAGER");
    if (address == nullptr || *address == '\0') {
        return;
    }
    Register(address);
    if (m_session) {
        const SessionFunctions& sm = m_session->sm;
        const int fd =
            sm.IceConnectionNumber(sm.SmcGetIceConnection(m_session->connection.get()));
        m_ready = loop.WatchFd(fd, [this] { ProcessMessages(); });
    }
}

XSessionClient::~XSessionClient() {
    Disconnect();
}

void XSessionClient::Register(const char* address) {
    std::variant<SessionLibrary, std::string> loaded = SessionLibrary::Load();
    if (const std::string* why = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr,
                     "teklo: the session manager's libraries cannot be used (%s); the clock "
                     "runs without a session manager\n",
                     why->c_str());
        return;
    }
    m_session = std::make_unique<Session>(std::get<SessionLibrary>(std::move(loaded)));
    const SessionFunctions& sm = m_session->sm;
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = [](SmcConn connection, SmPointer self, int, Bool, int,
                                          Bool) {
        static_cast<XSessionClient*>(self)->m_session->sm.SmcSaveYourselfDone(connection, True);
    };
    callbacks.save_yourself.client_data = this;
    callbacks.die.callback = [](SmcConn, SmPointer self) {
        static_cast<XSessionClient*>(self)->m_application.Terminate();
    };
    callbacks.die.client_data = this;
    callbacks.save_complete.callback = [](SmcConn, SmPointer) {};
    callbacks.shutdown_cancelled.callback = [](SmcConn, SmPointer) {};
    std::array<char, 256> error{};
    m_session->connection.reset(OpenSessionConnection(sm, this, callbacks, error));
    if (!m_session->connection) {
        m_session.reset();
        std::fprintf(stderr, "teklo: no session manager at %s (%s); the clock runs without one\n",
                     address, error.data());
        return;
    }
    m_session->errors.Watch(m_session->connection.get(),
                            sm.SmcGetIceConnection(m_session->connection.get()));
    const std::string path = ProgramPath();
    std::vector<Property> properties{
        {SmProgram, SmARRAY8, {kProgramName}},
        {SmUserID, SmARRAY8, {UserName()}},
        {SmRestartStyleHint, SmCARD8, {std::string(1, static_cast<char>(SmRestartNever))}},
        {SmRestartCommand, SmLISTofARRAY8, {path}},
        {SmCloneCommand, SmLISTofARRAY8, {path}},
    };
    SetProperties(sm, m_session->connection.get(), properties);
}

void XSessionClient::ProcessMessages() {
    if (!m_session) {
        return;
    }
    const SessionFunctions& sm = m_session->sm;
    const IceProcessMessagesStatus status = sm.IceProcessMessages(
        sm.SmcGetIceConnection(m_session->connection.get()), nullptr, nullptr);
    if (status == IceProcessMessagesConnectionClosed) {
        // libICE has freed the connection itself; closing the client
        // connection would touch it.
        static_cast<void>(m_session->connection.release());
    }
    if (status != IceProcessMessagesSuccess || m_session->errors.Broken()) {
        Disconnect();
    }
}

// The watch goes first: the connection's socket closes with the session.
void XSessionClient::Disconnect() {
    m_ready.Reset();
    m_session.reset();
}

}  // namespace teklo::ui::x11
