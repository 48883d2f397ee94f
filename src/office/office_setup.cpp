/*
 * Prepares a head-office database for the web pages by running one SQL script over the caller's
 * connection. setupOffice first updates the sync's tables through ensureSchema when a schema is
 * already there, then runs the script between BEGIN and COMMIT. The order matters because the
 * script's view, indexes and policies are built on those tables. Roles and tables are made only
 * when missing, while functions, views and policies are replaced, so a second run brings them up
 * to date.
 */
#include "office/office_setup.h"

#include "headoffice/central_schema.h"
#include "headoffice/database_connection.h"

namespace tamarek::office {
namespace {

// The same fixed lock as the sync's schema lock would do, but a number of its
// own keeps two setups from racing without holding up a sync.
constexpr const char* kSetupSql = R"sql(
SELECT pg_advisory_xact_lock(7310036583871000002);
DO $$
BEGIN
  IF to_regclass('case_state') IS NULL THEN
    RAISE EXCEPTION 'the head office tables are missing: run a first sync as their owner before the setup';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tamarek_viewers') THEN
    CREATE ROLE tamarek_viewers NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tamarek_chain') THEN
    CREATE ROLE tamarek_chain NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tamarek_office') THEN
    CREATE ROLE tamarek_office LOGIN NOINHERIT;
  END IF;
END $$;
CREATE EXTENSION IF NOT EXISTS unaccent;
CREATE EXTENSION IF NOT EXISTS pg_trgm;
GRANT USAGE ON SCHEMA public TO tamarek_viewers, tamarek_chain, tamarek_office;
-- A name as the search compares it: without accents, in lower case. unaccent
-- with its dictionary named is the same for every session, so an index can
-- hold it.
CREATE OR REPLACE FUNCTION office_fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $f$ SELECT lower(public.unaccent('public.unaccent'::regdictionary, $1)) $f$;
CREATE TABLE IF NOT EXISTS office_schema (version integer NOT NULL);
INSERT INTO office_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM office_schema);

CREATE TABLE IF NOT EXISTS office_viewer_desks (
  viewer name NOT NULL,
  desk text COLLATE "C" NOT NULL,
  PRIMARY KEY (viewer, desk));
ALTER TABLE office_viewer_desks ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS office_own_desks ON office_viewer_desks;
CREATE POLICY office_own_desks ON office_viewer_desks FOR SELECT TO tamarek_viewers USING (viewer = current_user);
GRANT SELECT ON office_viewer_desks TO tamarek_viewers;

CREATE TABLE IF NOT EXISTS office_sessions (
  id_hash bytea PRIMARY KEY,
  viewer name NOT NULL,
  token text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now(),
  last_seen timestamptz NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS office_login_failures (
  who text NOT NULL,
  at timestamptz NOT NULL DEFAULT now());
CREATE INDEX IF NOT EXISTS office_login_failures_by_who ON office_login_failures (who, at);
GRANT SELECT, INSERT, UPDATE, DELETE ON office_sessions, office_login_failures TO tamarek_office;

CREATE INDEX IF NOT EXISTS office_cases_by_serial ON cases (sorszam);
CREATE INDEX IF NOT EXISTS office_cases_by_phone ON cases (phone_key);
CREATE INDEX IF NOT EXISTS office_cases_by_sku ON cases (sku);
CREATE INDEX IF NOT EXISTS office_cases_by_name ON cases USING gin (office_fold(name) gin_trgm_ops);

DO $$
BEGIN
  EXECUTE 'CREATE OR REPLACE VIEW office_case_state WITH (security_invoker = true) AS '
          || rtrim(pg_get_viewdef('case_state'::regclass), '; ');
END $$;
GRANT SELECT ON desks, cases, case_events, case_deadlines, case_summary, case_counts, office_case_state
  TO tamarek_viewers, tamarek_chain;

DO $$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['desks', 'cases', 'case_events', 'case_deadlines', 'case_summary', 'case_counts'] LOOP
    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('DROP POLICY IF EXISTS office_viewer_rows ON %I', t);
    EXECUTE format('CREATE POLICY office_viewer_rows ON %I FOR SELECT TO tamarek_viewers'
                   ' USING (desk IN (SELECT v.desk FROM office_viewer_desks v WHERE v.viewer = current_user))', t);
    EXECUTE format('DROP POLICY IF EXISTS office_chain_rows ON %I', t);
    EXECUTE format('CREATE POLICY office_chain_rows ON %I FOR SELECT TO tamarek_chain USING (true)', t);
  END LOOP;
END $$;
)sql";

}  // namespace

// to_regclass gives null for an unknown name instead of an error, so a database without
// tamarek_schema skips ensureSchema and goes on to the script. There the check for case_state
// raises an exception if the first sync has not run. ensureSchema is called before BEGIN and
// outside the try block, so its own failure reaches the caller without abandon().
void setupOffice(headoffice::DatabaseConnection& db) {
    // Tables of an earlier version are brought to this one first, as a sync
    // by their owner would: the pages read the summary the sync keeps.
    if (db.exec("SELECT to_regclass('tamarek_schema') IS NOT NULL").text(0, 0) == "t") headoffice::ensureSchema(db);
    try {
        db.run("BEGIN");
        // The advisory lock is the script's first statement and lasts until the transaction ends,
        // so a second setup waits and then finds the roles and tables already made. The
        // transaction also hides the moment between DROP POLICY and CREATE POLICY from other
        // sessions. office_case_state is copied from case_state as it is now. PostgreSQL lets a
        // replaced view gain columns only at its end, so any other change to its columns fails
        // here and undoes the whole script.
        db.run(kSetupSql);
        db.run("COMMIT");
    } catch (...) {
        // A failure after BEGIN, even in COMMIT itself, would otherwise hand the caller a
        // connection with a transaction still begun.
        db.abandon();
        // The bare throw keeps the exception's type, so the caller can still catch a
        // DatabaseError.
        throw;
    }
}

}  // namespace tamarek::office
