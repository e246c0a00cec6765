#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace teklo::testing {

// A property as a client set it: its type name (ARRAY8, CARD8,
// LISTofARRAY8) and its values' bytes.
struct SessionProperty {
    std::string type;
    std::vector<std::string> values;
};

// What the session manager heard from one client.
struct SessionClientRecord {
    std::string id;  // given at registration; empty until the client registers
    std::map<std::string, SessionProperty> properties;
    std::vector<bool> saveYourselfDone;  // each answer's success, in order
    bool closed = false;                 // the client sent CloseConnection
};

// A session manager of the tests' own: an XSMP server on a local ICE
// socket, with its ICE processing in a thread of its own. It registers
// every client, records what they say and sends them what a test asks for.
// It accepts connections on its local socket only, without authentication.
// libSM keeps the server's callbacks in globals, so a process has one of
// these at a time.
class SessionManager {
  public:
    SessionManager();  // listening; throws std::runtime_error when it cannot
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // The manager's address, as SESSION_MANAGER names it.
    const std::string& Address() const;
    std::string Env() const { return "SESSION_MANAGER=" + Address(); }

    std::vector<SessionClientRecord> Clients() const;
    // Waits up to `timeoutMs` for `condition` over the records to hold;
    // whether it did.
    bool WaitFor(const std::function<bool(const std::vector<SessionClientRecord>&)>& condition,
                 int timeoutMs) const;

    // Messages to every registered client, sent in the order asked.
    void SaveYourself(int saveType, bool shutdown, int interactStyle, bool fast);
    void SaveComplete();
    void ShutdownCancelled();
    void Die();
    // Goes away at once, as a manager that crashed: every connection and
    // the listening socket are closed without a word. With `askFirst` a
    // SaveYourself (a logout without interaction) goes out just before, too
    // late for any answer to arrive.
    void Vanish(bool askFirst = false);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace teklo::testing
