/*
 * Brings the schema up to date and lends out database connections. Migrate runs whatever
 * schema_migrations does not list yet. Take and Return share one mutex, a count of leases out and
 * a stack of idle connections, and connections are opened on demand, not by the constructor.
 */
#include "server/Database.h"

namespace server {

namespace {
// Any number unlikely to be another program's advisory lock on the same database.
constexpr long long kMigrationLock = 0x7469636c6573LL;
}  // namespace

std::vector<std::string> Migrate(pqxx::connection& c) {
    std::vector<std::string> applied;
    {
        pqxx::work w(c);
        // Held until the commit: two processes creating the same table at once can collide in
        // spite of IF NOT EXISTS.
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        w.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (name text PRIMARY KEY, "
            "applied_at timestamptz NOT NULL DEFAULT now())");
        w.commit();
    }
    for (const Migration& m : Migrations()) {
        pqxx::work w(c);
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        // Asked under the lock, since another process may have applied it while this one waited.
        // Leaving the loop body without a commit rolls back and frees the lock.
        if (!w.exec_params("SELECT 1 FROM schema_migrations WHERE name = $1", m.name).empty()) continue;
        w.exec(m.sql);
        // In the same transaction as the migration's own SQL, so a failure leaves neither the
        // change nor its record and the next start tries again.
        w.exec_params("INSERT INTO schema_migrations (name) VALUES ($1)", m.name);
        w.commit();
        applied.push_back(m.name);
    }
    return applied;
}

Pool::Pool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}

Pool::Lease Pool::Take() {
    std::unique_ptr<pqxx::connection> c;
    {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [this] { return !idle_.empty() || out_ < size_; });
        // The place is counted before the mutex goes, so connecting below holds up no other thread
        // and still cannot exceed size_.
        ++out_;
        if (!idle_.empty()) {
            c = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    try {
        if (!c || !c->is_open()) c = std::make_unique<pqxx::connection>(conninfo_);
    } catch (...) {
        // Gives the counted place back; otherwise each failed connect would shrink the pool for
        // good.
        Return(nullptr);
        throw;
    }
    return Lease(*this, std::move(c));
}

void Pool::Return(std::unique_ptr<pqxx::connection> c) {
    {
        std::lock_guard lock(mutex_);
        --out_;
        // A null or broken connection is dropped and only the count falls, which lets a later Take
        // open a new one.
        if (c && c->is_open()) idle_.push_back(std::move(c));
    }
    free_.notify_one();
}

}  // namespace server
