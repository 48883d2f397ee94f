"""The office tests' world: a database on the suite's server with the
head-office tables (made by a real first sync), the setup of tamarek-office,
three desks of cases, a chain viewer and a shop manager, and tamarek-office
servers started against it."""

import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

PG_DIR = os.environ["TAMAREK_OFFICE_PG"]
OFFICE = os.environ["TAMAREK_OFFICE_EXE"]
CASES = os.environ["TAMAREK_CASES_EXE"]
MAKE_CASE_FILE = os.environ.get("TAMAREK_MAKE_CASE_FILE", "")

DATABASE = "office_%d" % os.getpid()
CHAIN_USER, CHAIN_PASSWORD = "lead_%d" % os.getpid(), "Fonok-jelszo-1"
SHOP_USER, SHOP_PASSWORD = "anna_%d" % os.getpid(), "Anna-jelszo-2"
DESKS = ("budapest-1", "budapest-2", "gyor-1")
SHOP_DESK = "budapest-1"
CASES_PER_DESK = 40
HOSTILE = ("<script>alert(1)</script>", '"><img src=x onerror=alert(1)>')
ACCENTED = "Árvíztűrő Tükörfúrógép"


def server_conninfo():
    with open(os.path.join(PG_DIR, "conninfo")) as f:
        return f.read().strip()


def conninfo(user, dbname=DATABASE):
    parts = [p for p in server_conninfo().split() if not p.startswith(("user=", "dbname="))]
    return " ".join(parts + ["dbname=" + dbname, "user=" + user])


def psql(sql, user="tamarek_owner", dbname=DATABASE, variables=None):
    """Runs SQL as `user`; the rows of the last statement, as lists of texts."""
    args = ["psql", "-X", "-q", "-A", "-t", "-F", "\x1f", "-v", "ON_ERROR_STOP=1", "-d", conninfo(user, dbname)]
    for k, v in (variables or {}).items():
        args += ["-v", "%s=%s" % (k, v)]
    out = subprocess.run(args, input=sql, capture_output=True, text=True, check=True).stdout
    return [line.split("\x1f") for line in out.splitlines() if line]


DATA_SQL = r"""
INSERT INTO desks (desk, sent) SELECT d, 40 FROM unnest(ARRAY['budapest-1', 'budapest-2', 'gyor-1']) d;
INSERT INTO cases (desk, position, name, cim, telsz, ar, sku, megn, hiba, vasarlasido, fogyigeny, datum, sorszam,
                   record, phone_key)
SELECT d.desk, g - 1, 'Vevő ' || d.n || '-' || g, 'Budapest, Fő utca ' || g, '06 30 ' || lpad((g % 25)::text, 7, '0'),
       '19990', 'SKU-' || (g % 7), 'Termék ' || (g % 7), 'nem kapcsol be', '2026-01-01',
       (ARRAY['Csere', 'Szervizbe átvétel', 'Visszavétel'])[1 + g % 3], current_date - 3 * g, 1000 * d.n + g,
       decode(repeat('00', 488), 'hex'), '30' || lpad((g % 25)::text, 7, '0')
FROM (VALUES ('budapest-1', 1), ('budapest-2', 2), ('gyor-1', 3)) d(desk, n), generate_series(1, 40) g;
UPDATE cases SET name = '<script>alert(1)</script>' WHERE desk = 'budapest-1' AND position = 3;
UPDATE cases SET name = '"><img src=x onerror=alert(1)>' WHERE desk = 'budapest-1' AND position = 4;
UPDATE cases SET name = 'Árvíztűrő Tükörfúrógép' WHERE desk = 'budapest-2' AND position = 5;
INSERT INTO case_deadlines (desk, position, answer_due, repair_due, quick_replacement, warranty_end,
                            claim_after_warranty, calendar_known)
SELECT desk, position, datum + 6, datum + 15, false, datum + 365, false, true FROM cases;
INSERT INTO case_events (desk, entry, journal_offset, case_position, case_matches, sequence, written_at, utc_offset,
                         clerk, kind, detail, first_text, second_text, voids, frame)
SELECT desk, row_number() OVER (PARTITION BY desk ORDER BY position) - 1, 0, position, true, position,
       datum + interval '2 days 10 hours', 60, 'Kati', 4, 1 + position % 5, 'lezárva a pultnál', '', NULL, '\x00'::bytea
FROM cases WHERE position % 4 = 0;
-- What a first sync of each desk keeps beside its rows.
SELECT tamarek_summarize(desk, NULL) FROM desks;
"""


def make_world():
    su = "tamarek"
    psql("CREATE ROLE tamarek_owner LOGIN CREATEROLE;" if not psql(
        "SELECT 1 FROM pg_roles WHERE rolname = 'tamarek_owner'", user=su, dbname="postgres") else "SELECT 1",
        user=su, dbname="postgres")
    psql("CREATE DATABASE %s OWNER tamarek_owner" % DATABASE, user=su, dbname="postgres")
    # As docs/head-office.md sets a database up: nobody but the owner in its schema unless granted.
    psql("REVOKE ALL ON SCHEMA public FROM PUBLIC; GRANT ALL ON SCHEMA public TO tamarek_owner", user=su)
    folder = tempfile.mkdtemp(prefix="tamarek-office-")
    empty = os.path.join(folder, "empty.gar")
    open(empty, "wb").close()
    subprocess.run([CASES, "sync", "--desk", "setup", "--db", conninfo("tamarek_owner"), empty], check=True,
                   capture_output=True)
    psql("DELETE FROM desks")
    subprocess.run([OFFICE, "setup", "--db", conninfo("tamarek_owner")], check=True, capture_output=True)
    subprocess.run([OFFICE, "setup", "--db", conninfo("tamarek_owner")], check=True, capture_output=True)
    psql(DATA_SQL)
    for user, password, group in ((CHAIN_USER, CHAIN_PASSWORD, "tamarek_chain"),
                                  (SHOP_USER, SHOP_PASSWORD, "tamarek_viewers")):
        psql("CREATE ROLE %s LOGIN PASSWORD '%s' IN ROLE %s; GRANT %s TO tamarek_office;"
             "GRANT CONNECT ON DATABASE %s TO %s" % (user, password, group, user, DATABASE, user))
    psql("INSERT INTO office_viewer_desks (viewer, desk) VALUES ('%s', '%s')" % (SHOP_USER, SHOP_DESK))
    return folder


def drop_world(folder):
    try:
        psql("DROP DATABASE IF EXISTS %s WITH (FORCE)" % DATABASE, user="tamarek", dbname="postgres")
        for user in (CHAIN_USER, SHOP_USER):
            psql("DROP ROLE IF EXISTS %s" % user, user="tamarek", dbname="postgres")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Office:
    """A tamarek-office server on a port of its own, stopped with stop()."""

    def __init__(self, extra=()):
        self.port = free_port()
        self.scheme = "https" if "--tls-cert" in extra else "http"
        self.base = "%s://127.0.0.1:%d" % (self.scheme, self.port)
        self.process = subprocess.Popen(
            [OFFICE, "serve", "--db", conninfo("tamarek_office"), "--listen", "127.0.0.1:%d" % self.port] + list(extra),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("serving on"):
            raise RuntimeError("tamarek-office did not start: %s %s" % (line, self.process.stderr.read()))

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def wait_for(check, timeout=20.0, step=0.05):
    """Polls check() until it gives a true value or the generous bound passes."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)
