/*
 * Drives the built game and the score server as child processes, so tests meet them through
 * command lines, files and HTTP. MakeReplay writes a pointer script, lets the game play it
 * headless, and keeps the recorded text and the final score in maps that last as long as the test
 * program. Server forks the service with its standard error sent to a log file and polls that log
 * for the port, which the request methods then use. Submit hands in a replay and WaitFor polls for
 * the verdict, because verification goes on after the submission has been answered.
 */
#include "ServerFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <pqxx/pqxx>

namespace fs = std::filesystem;

namespace test {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Prints with the stream's default of six significant digits, so 8.0 becomes "8" and 0.5 stays
// "0.5". MakeReplay and ReplayScore both build their keys with it, and must, or the score lookup
// misses.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit ends the child without running the exit handlers or
        // flushing the buffers it copied from the test program; the parent sees 127.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::map<std::string, int64_t>& scores() {
    static std::map<std::string, int64_t> s;
    return s;
}

}  // namespace

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

Scratch::Scratch() {
    std::string pattern = (fs::temp_directory_path() / "velkaro-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

Scratch::~Scratch() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string MakeReplay(uint64_t seed, double menuSeconds, double playSeconds,
                       const std::string& mode, const std::string& extra) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    const std::string key = std::to_string(seed) + "/" + Number(menuSeconds) + "/" +
                            Number(playSeconds) + "/" + mode + "/" + extra;
    // Held for the whole recording, so two threads that want the same replay do not both run the
    // game, and made.size() gives each new one its own folder name.
    std::lock_guard lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;

    static Scratch folder;
    const std::string base = folder.Path() + "/" + std::to_string(made.size());
    fs::create_directories(base + "/data");
    const double m = menuSeconds;
    const int modeY = mode == "relax" ? 300 : mode == "challenge" ? 515 : 730;
    std::ostringstream script;
    if (mode != "none")
        script << "at " << m + 0.3 << " pointer down 270 440\n"
               << "at " << m + 0.35 << " pointer up 270 440\n"
               << "at " << m + 0.6 << " pointer down 270 " << modeY << "\n"
               << "at " << m + 0.65 << " pointer up 270 " << modeY << "\n";
    script << "at " << m + 0.8 << " pointer down 270 800\n";
    int step = 0;
    // Quarter-second moves between x 120 and 420, ending before the quit. With no menu time and
    // half a second of play, the finger goes down at 0.8, moves to 120 at 1.0 and to 420 at 1.25,
    // and the game quits at 1.3.
    for (double t = m + 1.0; t < m + 0.8 + playSeconds; t += 0.25, ++step)
        script << "at " << t << " pointer move " << (step % 2 ? 420 : 120) << " 800\n";
    script << "at " << m + 0.8 + playSeconds << " quit\n";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game opens it.
    std::ofstream(base + "/script.txt") << script.str();
    std::vector<std::string> args = {VELKARO_BINARY,     "--headless",         "--quiet",
                                     "--seed",           std::to_string(seed), "--data-dir",
                                     base + "/data",     "--script",           base + "/script.txt",
                                     "--record",         base + "/run.replay", "--dump",
                                     base + "/dump.json"};
    if (!extra.empty()) args.push_back(extra);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (RunProgram(args) != 0) ADD_FAILURE() << "the game could not record a replay";
    scores()[key] =
        nlohmann::json::parse(ReadAll(base + "/dump.json"), nullptr, false)["game"].value(
            "Score", int64_t(-1));
    return made[key] = ReadAll(base + "/run.replay");
}

// MakeReplay must come first: it fills the entry, or did so in an earlier call. The key ends in
// the default mode and an empty extra, so ReplayScore(1, 0, 8) reads "1/0/8/hardcore/".
int64_t ReplayScore(uint64_t seed, double menuSeconds, double playSeconds) {
    MakeReplay(seed, menuSeconds, playSeconds);
    return scores()[std::to_string(seed) + "/" + Number(menuSeconds) + "/" + Number(playSeconds) +
                    "/hardcore/"];
}

nlohmann::json Response::Json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

std::string PostgresDir() {
    const char* dir = std::getenv("VELKARO_TEST_POSTGRES_DIR");
    return dir && fs::exists(std::string(dir) + "/port") ? dir : "";
}

void RestartPostgres() {
    ASSERT_EQ(RunProgram({std::string(VELKARO_SOURCE_DIR) + "/tests/server/postgres-cluster",
                          "restart", PostgresDir()}),
              0);
}

Server::Server(Backend b, std::vector<std::string> options)
    : backend(b), options_(std::move(options)) {
    if (backend == Backend::Postgres) {
        const std::string dir = PostgresDir();
        if (dir.empty()) throw std::runtime_error("no PostgreSQL cluster for this run");
        std::string port = ReadAll(dir + "/port");
        while (!port.empty() && (port.back() == '\n' || port.back() == ' ')) port.pop_back();
        // A database of its own for each server under test.
        static int count = 0;
        const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++count);
        const std::string root = "postgresql://velkaro@127.0.0.1:" + port + "/";
        pqxx::connection admin(root + "postgres");
        // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the statement runs
        // through a nontransaction.
        pqxx::nontransaction create(admin);
        create.exec("CREATE DATABASE " + name);
        database_ = root + name;
    }
    Start();
}

// On SQLite this process works in the data folder inside the scratch folder of `other`, so `other`
// must outlive it. Its logs go to a scratch folder of its own.
Server::Server(const Server& other, std::vector<std::string> options)
    : backend(other.backend), options_(std::move(options)) {
    database_ = other.database_;
    data_ = other.DatabaseOptions()[1];
    Start();
}

Server::~Server() {
    Stop();
}

std::vector<std::string> Server::DatabaseOptions() const {
    if (backend == Backend::Postgres) return {"--database", database_};
    return {"--data", data_.empty() ? scratch_.Path() + "/data" : data_};
}

void Server::Start() {
    // A new log for each start, so the wait below cannot match the port line of an earlier run.
    const std::string log = scratch_.Path() + "/server-" + std::to_string(++starts_) + ".log";
    const std::string port = keepPort && port_ ? std::to_string(port_) : "0";
    std::vector<std::string> args = {VELKARO_SERVER_BINARY, "--listen", "127.0.0.1:" + port};
    for (const std::string& o : DatabaseOptions()) args.push_back(o);
    for (const std::string& o : options_) args.push_back(o);
    pid_ = fork();
    if (pid_ == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        // The ignored signal and the limit both survive execv; set in the child, they bind the
        // server and leave the test program alone.
        if (fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Comparing i + 1 with the size also holds for an empty list, where size() - 1 would wrap
    // round. A worker can be taken as ready by its own log line, and port_ then stays as it was.
    bool workerOnly = false;
    for (size_t i = 0; i + 1 < options_.size(); ++i)
        workerOnly = workerOnly || (options_[i] == "--role" && options_[i + 1] == "worker");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = ReadAll(log);
        if (workerOnly && text.find("verifying runs from the queue") != std::string::npos) return;
        const size_t at = text.find("listening on http://127.0.0.1:");
        // The line end must be there too, or a log read in mid-write could give 80 for port 8018.
        // The searched text is 30 characters long, so the digits begin at + 30.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            port_ = std::stoi(text.substr(at + 30));
            return;
        }
        int status = 0;
        // Reaps a server that has already exited; resetting pid_ keeps Stop and Kill from
        // signalling a number the system may have given to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("velkaro-server did not start: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
    throw std::runtime_error("velkaro-server did not start listening");
}

void Server::Stop() {
    // kill with -1 would signal every process the user may signal, and with 0 the test's own
    // group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
}

void Server::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string Server::Log() const {
    std::string all;
    for (int i = 1; i <= starts_; ++i)
        all += ReadAll(scratch_.Path() + "/server-" + std::to_string(i) + ".log");
    return all;
}

// Linux lists children under the thread that forked them, so each thread's list is read. When the
// process is gone, the error_code leaves the result empty instead of throwing.
std::vector<pid_t> Server::Workers() const {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
        std::istringstream in(ReadAll(task.path().string() + "/children"));
        for (pid_t child; in >> child;) children.push_back(child);
    }
    return children;
}

namespace {

httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(30, 0);
    return client;
}

// Status 0 stands for no HTTP answer at all, such as a refused connection or a timeout.
Response From(const httplib::Result& result) {
    if (!result) return {0, ""};
    return {result->status, result->body};
}

}  // namespace

Response Server::Get(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& headers) const {
    httplib::Headers h(headers.begin(), headers.end());
    return From(Client(port_).Get(path.c_str(), h));
}

Response Server::Post(const std::string& path, const nlohmann::json& body) const {
    return From(Client(port_).Post(path.c_str(), body.dump(), "application/json"));
}

Response Server::Delete(const std::string& path, const std::string& secret) const {
    httplib::Headers h = {{"Authorization", "Bearer " + secret}};
    return From(Client(port_).Delete(path.c_str(), h));
}

// The body of the answer gives way to the Access-Control-Allow-Origin header, "" when it is
// absent, so a test can compare it directly.
Response Server::Options(const std::string& path, const std::string& origin) const {
    httplib::Headers h = {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}};
    auto result = Client(port_).Options(path.c_str(), h);
    Response r = From(result);
    if (result) r.body = result->get_header_value("Access-Control-Allow-Origin");
    return r;
}

std::string Server::Submit(const std::string& install, const std::string& replay,
                           const std::string& board, const std::string& name) {
    const Response ticket = Post("/v1/tickets", {{"install", install}, {"board", board}});
    if (ticket.status != 200) {
        ADD_FAILURE() << "ticket: " << ticket.status << " " << ticket.body;
        return "";
    }
    const Response run = Post("/v1/runs", {{"install", install},
                                           {"ticket", ticket.Json()["ticket"]},
                                           {"name", name},
                                           {"replay", replay}});
    if (run.status != 202) {
        ADD_FAILURE() << "run: " << run.status << " " << run.body;
        return "";
    }
    return run.Json()["run"];
}

// Answers other than 200 are treated like a pending run and asked for again after 25 ms. At the
// deadline the failure is recorded, but the test goes on with the last state seen, null if there
// was none.
nlohmann::json Server::WaitFor(const std::string& run, std::chrono::seconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    nlohmann::json last;
    while (std::chrono::steady_clock::now() < deadline) {
        const Response r = Get("/v1/runs/" + run);
        if (r.status == 200) {
            last = r.Json();
            if (last["status"] != "pending") return last;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "run " << run << " still pending after " << timeout.count() << " s";
    return last;
}

}  // namespace test
