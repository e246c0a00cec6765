#include "tests/support/session_manager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace teklo::testing {

namespace {

// Host-based authentication that lets in every host; given both to SmsInitialize and to each local
// listener.
Bool AcceptAnyHost(char*) {
    return True;
}

// The test process goes on whatever a client does; libICE's default
// handlers would end it.
void IgnoreIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void IgnoreIoError(IceConn) {}

}  // namespace

// State shared by the test's thread and the manager's thread. Which side may touch each field is
// marked on the fields.
struct SessionManager::Impl {
    // One client's XSMP connection; `sms` is null until the client has set
    // up the protocol, and again once it has closed.
    struct Connection {
        // Lets the static libSM callbacks, which get only this Connection, reach the manager.
        Impl* owner = nullptr;
        IceConn ice = nullptr;
        SmsConn sms = nullptr;
        // Index into `records`, set in NewClient. It stays valid after the client closes, because
        // records are only ever appended.
        std::size_t record = 0;
    };

    Impl();
    ~Impl();

    void Run();
    void Post(std::function<void()> command);
    void ToClients(void (*send)(SmsConn));
    void AskToSave(int saveType, bool shutdown, int interactStyle, bool fast);
    void Accept(IceListenObj listener);
    void Process(std::list<Connection>::iterator connection);
    void Drop(std::list<Connection>::iterator connection);
    void CloseListeners();
    // Applies `change` to the client's record under the lock, then wakes every waiter in WaitFor
    // after the lock is released.
    template <typename Change>
    void Record(const Connection& connection, Change change) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            change(records[connection.record]);
        }
        changed.notify_all();
    }

    // libSM's callbacks; `data` is the client's Connection, but for
    // NewClient, which is given the manager.
    static Status NewClient(SmsConn sms, SmPointer data, unsigned long* mask,
                            SmsCallbacks* callbacks, char** failure);
    static Status RegisterClient(SmsConn sms, SmPointer data, char* previousId);
    static void SaveYourselfDone(SmsConn sms, SmPointer data, Bool success);
    static void CloseConnection(SmsConn sms, SmPointer data, int count, char** reasons);
    static void SetProperties(SmsConn sms, SmPointer data, int count, SmProp** props);
    static void DeleteProperties(SmsConn sms, SmPointer data, int count, char** names);

    // Set up before the thread starts and then the thread's alone.
    int listenerCount = 0;
    // Every transport libICE opened, freed by CloseListeners. `local` holds the "local/" ones, the
    // only ones polled.
    IceListenObj* listeners = nullptr;
    std::vector<IceListenObj> local;
    // The first local listen string, which is what clients are pointed at.
    std::string address;
    // A std::list, so the Connection pointers handed to libSM as callback data stay valid while
    // other connections come and go.
    std::list<Connection> connections;
    // An eventfd whose every write wakes the poll in Run, for posted commands and for stopping.
    int wake = -1;
    IceErrorHandler oldIceErrors = nullptr;
    IceIOErrorHandler oldIoErrors = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    // One record per client that set up the protocol, kept after the client closes.
    std::vector<SessionClientRecord> records;     // under `mutex`
    std::vector<std::function<void()>> commands;  // under `mutex`
    bool stopping = false;                        // under `mutex`
    std::thread thread;
};

// Both error handlers are swapped before libSM and libICE are used; any failure throws before the
// thread exists.
SessionManager::Impl::Impl() {
    oldIceErrors = IceSetErrorHandler(IgnoreIceError);
    oldIoErrors = IceSetIOErrorHandler(IgnoreIoError);
    char error[256] = "";
    if (!SmsInitialize("teklo-tests", "1", NewClient, this, AcceptAnyHost, sizeof error, error)) {
        throw std::runtime_error(std::string("SmsInitialize: ") + error);
    }
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)) {
        throw std::runtime_error(std::string("IceListenForConnections: ") + error);
    }
    // The other transports (TCP) listen too, but with no host accepted and
    // never polled they take nobody in.
    for (int i = 0; i < listenerCount; ++i) {
        char* id = IceGetListenConnectionString(listeners[i]);
        const std::string text = id != nullptr ? id : "";
        std::free(id);
        // A prefix test: only listen strings starting "local/" count.
        if (text.rfind("local/", 0) == 0) {
            IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
            local.push_back(listeners[i]);
            if (address.empty()) {
                address = text;
            }
        }
    }
    wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The destructor does not run when the constructor throws, so the listeners are freed here.
    if (address.empty() || wake < 0) {
        CloseListeners();
        throw std::runtime_error("no local ICE socket to listen on");
    }
    thread = std::thread([this] {
        // A write to a client that has gone fails rather than end the test.
        // Blocked in this thread only: an ignored SIGPIPE would be
        // inherited by the programs the test starts.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        Run();
    });
}

// Stopping is flagged under the lock and then signalled. The join comes before the eventfd is
// closed, so the thread never polls a closed descriptor. The thread itself drops every connection
// and frees the listeners.
SessionManager::Impl::~Impl() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    eventfd_write(wake, 1);
    thread.join();
    close(wake);
    IceSetIOErrorHandler(oldIoErrors);
    IceSetErrorHandler(oldIceErrors);
}

void SessionManager::Impl::CloseListeners() {
    if (listeners != nullptr) {
        IceFreeListenObjs(listenerCount, listeners);
        listeners = nullptr;
        listenerCount = 0;
        local.clear();
    }
}

// The eventfd counter adds up writes. Several posts may therefore wake Run once, and its swap
// takes them all, in the order they were posted.
void SessionManager::Impl::Post(std::function<void()> command) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(std::move(command));
    }
    eventfd_write(wake, 1);
}

// Sends only to clients that have set up XSMP and not yet closed, where `sms` is non-null.
void SessionManager::Impl::ToClients(void (*send)(SmsConn)) {
    for (const Connection& connection : connections) {
        if (connection.sms != nullptr) {
            send(connection.sms);
        }
    }
}

void SessionManager::Impl::AskToSave(int saveType, bool shutdown, int interactStyle, bool fast) {
    for (const Connection& connection : connections) {
        if (connection.sms != nullptr) {
            SmsSaveYourself(connection.sms, saveType, shutdown ? True : False, interactStyle,
                            fast ? True : False);
        }
    }
}

// The poll set is rebuilt on each pass because connections change. Its order is the wake fd, then
// local listeners, then connections, and `at` reads the results back in that same order.
void SessionManager::Impl::Run() {
    for (;;) {
        std::vector<pollfd> fds{{wake, POLLIN, 0}};
        for (IceListenObj listener : local) {
            fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        }
        std::vector<std::list<Connection>::iterator> polled;
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            fds.push_back({IceConnectionNumber(it->ice), POLLIN, 0});
            polled.push_back(it);
        }
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            continue;
        }
        std::size_t at = 0;
        // Commands go first. Readiness on listeners and connections in the same pass is left for
        // the next poll, which reports it again.
        if (fds[at++].revents != 0) {
            eventfd_t count = 0;
            eventfd_read(wake, &count);
            std::vector<std::function<void()>> batch;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (stopping) {
                    // Commands still queued are discarded once stopping is seen.
                    break;
                }
                batch.swap(commands);
            }
            for (const auto& command : batch) {
                command();
            }
            // A command may have closed what was polled.
            continue;
        }
        for (IceListenObj listener : local) {
            if (fds[at++].revents != 0) {
                Accept(listener);
            }
        }
        for (const auto& connection : polled) {
            if (fds[at++].revents != 0) {
                Process(connection);
            }
        }
    }
    // Drop erases the element it is given, so taking the front each time empties the list.
    while (!connections.empty()) {
        Drop(connections.begin());
    }
    CloseListeners();
}

// A failed accept is ignored. An accepted one has no SmsConn until libSM calls NewClient.
void SessionManager::Impl::Accept(IceListenObj listener) {
    IceAcceptStatus status = IceAcceptFailure;
    IceConn ice = IceAcceptConnection(listener, &status);
    if (ice != nullptr) {
        connections.push_back({this, ice, nullptr, 0});
    }
}

// A connection closed while its message was handled (see CloseConnection) has already been freed
// by libICE, so only its entry is erased. An I/O error or a rejected setup is closed through Drop.
void SessionManager::Impl::Process(std::list<Connection>::iterator connection) {
    const IceProcessMessagesStatus status = IceProcessMessages(connection->ice, nullptr, nullptr);
    if (status == IceProcessMessagesConnectionClosed) {
        connections.erase(connection);
    } else if (status == IceProcessMessagesIOError ||
               IceConnectionStatus(connection->ice) == IceConnectRejected) {
        Drop(connection);
    }
}

// Closes without shutdown negotiation, so nothing more is exchanged with the client. The iterator
// is invalid afterwards.
void SessionManager::Impl::Drop(std::list<Connection>::iterator connection) {
    if (connection->sms != nullptr) {
        SmsCleanUp(connection->sms);
    }
    IceSetShutdownNegotiation(connection->ice, False);
    IceCloseConnection(connection->ice);
    connections.erase(connection);
}

// Matches the SmsConn to the Connection accepted for its IceConn and gives it a new record.
// Interaction and phase-2 requests are granted at once. Property queries get an empty list, and
// requests to save are ignored.
Status SessionManager::Impl::NewClient(SmsConn sms, SmPointer data, unsigned long* mask,
                                       SmsCallbacks* callbacks, char**) {
    Impl* self = static_cast<Impl*>(data);
    const IceConn ice = SmsGetIceConnection(sms);
    Connection* connection = nullptr;
    for (Connection& c : self->connections) {
        if (c.ice == ice) {
            connection = &c;
        }
    }
    // Returning 0 refuses a client whose connection is not in the list.
    if (connection == nullptr) {
        return 0;
    }
    connection->sms = sms;
    {
        const std::lock_guard<std::mutex> lock(self->mutex);
        // The index is the size before the append; a third client gets record 2.
        connection->record = self->records.size();
        self->records.emplace_back();
    }
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    *callbacks = {};
    callbacks->register_client = {RegisterClient, connection};
    callbacks->interact_request = {[](SmsConn sms, SmPointer, int) { SmsInteract(sms); },
                                   connection};
    callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, connection};
    callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {},
                                        connection};
    callbacks->save_yourself_phase2_request = {
        [](SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }, connection};
    callbacks->save_yourself_done = {SaveYourselfDone, connection};
    callbacks->close_connection = {CloseConnection, connection};
    callbacks->set_properties = {SetProperties, connection};
    callbacks->delete_properties = {DeleteProperties, connection};
    callbacks->get_properties = {
        [](SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }, connection};
    return 1;
}

// Any previous ID is freed and ignored, so each registration gets a freshly generated ID. The
// record is filled in only when the reply went out.
Status SessionManager::Impl::RegisterClient(SmsConn sms, SmPointer data, char* previousId) {
    std::free(previousId);
    const Connection& connection = *static_cast<Connection*>(data);
    char* id = SmsGenerateClientID(sms);
    const std::string given = id != nullptr ? id : "";
    // With no generated ID nothing is sent, and 0 is returned.
    const Status done = id != nullptr && SmsRegisterClientReply(sms, id);
    std::free(id);
    if (done) {
        connection.owner->Record(connection, [&given](SessionClientRecord& r) { r.id = given; });
    }
    return done;
}

// One entry per SaveYourselfDone, so repeated saves accumulate in the order they were reported.
void SessionManager::Impl::SaveYourselfDone(SmsConn, SmPointer data, Bool success) {
    const Connection& connection = *static_cast<Connection*>(data);
    connection.owner->Record(connection, [success](SessionClientRecord& r) {
        r.saveYourselfDone.push_back(success != False);
    });
}

// `sms` is cleared so that ToClients, AskToSave and Drop skip this client from now on.
void SessionManager::Impl::CloseConnection(SmsConn sms, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    Connection& connection = *static_cast<Connection*>(data);
    connection.owner->Record(connection, [](SessionClientRecord& r) { r.closed = true; });
    SmsCleanUp(sms);
    connection.sms = nullptr;
    // Freed once the message is handled; Process then hears that it closed.
    IceSetShutdownNegotiation(connection.ice, False);
    IceCloseConnection(connection.ice);
}

// Names and values are copied before libSM's memory is freed. Values keep their lengths, so
// embedded zero bytes survive. Each named property replaces the whole old one in the record.
void SessionManager::Impl::SetProperties(SmsConn, SmPointer data, int count, SmProp** props) {
    std::map<std::string, SessionProperty> set;
    for (int i = 0; i < count; ++i) {
        SessionProperty& property = set[props[i]->name];
        property.type = props[i]->type;
        for (int v = 0; v < props[i]->num_vals; ++v) {
            const SmPropValue& value = props[i]->vals[v];
            property.values.emplace_back(static_cast<const char*>(value.value),
                                         static_cast<std::size_t>(value.length));
        }
        SmFreeProperty(props[i]);
    }
    std::free(props);
    const Connection& connection = *static_cast<Connection*>(data);
    connection.owner->Record(connection, [&set](SessionClientRecord& r) {
        for (auto& [name, property] : set) {
            r.properties[name] = std::move(property);
        }
    });
}

// The names are copied before they are freed. Names the record lacks are ignored.
void SessionManager::Impl::DeleteProperties(SmsConn, SmPointer data, int count, char** names) {
    const std::vector<std::string> gone(names, names + count);
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
    const Connection& connection = *static_cast<Connection*>(data);
    connection.owner->Record(connection, [&gone](SessionClientRecord& r) {
        for (const std::string& name : gone) {
            r.properties.erase(name);
        }
    });
}

SessionManager::SessionManager() : m_impl(std::make_unique<Impl>()) {}

SessionManager::~SessionManager() = default;

// Fixed before the thread starts, so it is read without the lock.
const std::string& SessionManager::Address() const {
    return m_impl->address;
}

// A snapshot copy; later changes do not affect it.
std::vector<SessionClientRecord> SessionManager::Clients() const {
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->records;
}

// `condition` is tested first and again on each notification, all with the mutex held, so it must
// not call Clients. Returns false if it still fails when `timeoutMs` runs out.
bool SessionManager::WaitFor(
    const std::function<bool(const std::vector<SessionClientRecord>&)>& condition,
    int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return condition(m_impl->records); });
}

// Asynchronous: it returns before the message is sent. Completion shows up in each record's
// `saveYourselfDone`.
void SessionManager::SaveYourself(int saveType, bool shutdown, int interactStyle, bool fast) {
    m_impl->Post([impl = m_impl.get(), saveType, shutdown, interactStyle, fast] {
        impl->AskToSave(saveType, shutdown, interactStyle, fast);
    });
}

void SessionManager::SaveComplete() {
    m_impl->Post([impl = m_impl.get()] { impl->ToClients(SmsSaveComplete); });
}

void SessionManager::ShutdownCancelled() {
    m_impl->Post([impl = m_impl.get()] { impl->ToClients(SmsShutdownCancelled); });
}

void SessionManager::Die() {
    m_impl->Post([impl = m_impl.get()] { impl->ToClients(SmsDie); });
}

// Optionally writes a shutdown save request first, then shuts down and drops every connection and
// frees the listeners, so no client can reach the manager afterwards.
void SessionManager::Vanish(bool askFirst) {
    m_impl->Post([impl = m_impl.get(), askFirst] {
        if (askFirst) {
            impl->AskToSave(SmSaveBoth, true, SmInteractStyleNone, false);
        }
        // Shut down first, so that nothing is said on the way out.
        for (const Impl::Connection& connection : impl->connections) {
            shutdown(IceConnectionNumber(connection.ice), SHUT_RDWR);
        }
        while (!impl->connections.empty()) {
            // Drop's close goes to sockets already shut, so the clients see only the connection
            // end.
            impl->Drop(impl->connections.begin());
        }
        impl->CloseListeners();
    });
}

}  // namespace teklo::testing
