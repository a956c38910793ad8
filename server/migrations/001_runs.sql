-- The daily runs: one row per submission, its replay as sent, and what the verifier made of it.
CREATE TABLE runs (
    id           bigserial PRIMARY KEY,
    day          date NOT NULL,
    install      text NOT NULL,
    name         text NOT NULL,
    client_addr  text NOT NULL,
    replay       text NOT NULL,
    replay_hash  text NOT NULL,
    status       text NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'accepted', 'refused')),
    reason       text,
    score        integer,
    distance     double precision,
    submitted_at timestamptz NOT NULL DEFAULT now(),
    verified_at  timestamptz,
    UNIQUE (install, replay_hash)
);
-- The workers' queue, the board and the rate limits.
CREATE INDEX runs_pending ON runs (id) WHERE status = 'pending';
CREATE INDEX runs_board ON runs (day, score DESC, distance DESC, id) WHERE status = 'accepted';
CREATE INDEX runs_install_time ON runs (install, submitted_at);
CREATE INDEX runs_addr_time ON runs (client_addr, submitted_at);

-- Every time a worker starts replaying a run. Written outside the claim's transaction, so a
-- run that brings its workers down is seen and set aside. No foreign key: its check would
-- wait for the claim's row lock.
CREATE TABLE run_attempts (
    run_id     bigint NOT NULL,
    worker     text NOT NULL,
    started_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX run_attempts_run ON run_attempts (run_id);
