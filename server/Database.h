#pragma once
// The server's PostgreSQL: connections, the schema's migrations, and a small pool for the HTTP
// threads (a libpqxx connection serves one thread at a time).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace server {

struct Migration {
    std::string name;  // the file's name without ".sql"; applied in this order
    std::string sql;
};
// The files of server/migrations, built into the program.
const std::vector<Migration>& Migrations();

// Applies the migrations not yet recorded in schema_migrations, each in its own transaction.
// Servers and workers starting together take turns (an advisory lock). The names applied.
std::vector<std::string> Migrate(pqxx::connection& c);

class Pool {
public:
    Pool(std::string conninfo, int size);
    // A connection for the caller's use until the lease goes; waits while all are out. A
    // connection that broke is opened again on its next lease.
    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<pqxx::connection> c) : pool_(pool), c_(std::move(c)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.Return(std::move(c_)); }
        pqxx::connection& operator*() { return *c_; }
        pqxx::connection* operator->() { return c_.get(); }

    private:
        Pool& pool_;
        std::unique_ptr<pqxx::connection> c_;
    };
    Lease Take();

private:
    void Return(std::unique_ptr<pqxx::connection> c);
    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int out_ = 0, size_;
};

}  // namespace server
