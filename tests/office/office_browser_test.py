"""tamarek-office in a real browser (headless Chromium through Selenium) and
over plain HTTP, against a real PostgreSQL with real roles and row-level
security. Run by ctest (tests/office/CMakeLists.txt) with Debian's python3."""

import csv
import http.client
import io
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zipfile

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import office_env as env

SCREENSHOTS = os.environ.get("TAMAREK_OFFICE_SCREENSHOTS", "")


def browser():
    options = webdriver.ChromeOptions()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000", "--lang=hu"):
        options.add_argument(arg)
    service = webdriver.ChromeService(executable_path="/usr/bin/chromedriver") if hasattr(
        webdriver, "ChromeService") else webdriver.chrome.service.Service("/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def request(office, method, path, cookie=None, form=None):
    """One request, redirects not followed: (status, headers, body)."""
    if office.scheme == "https":
        conn = http.client.HTTPSConnection("127.0.0.1", office.port, timeout=30,
                                           context=ssl._create_unverified_context())
    else:
        conn = http.client.HTTPConnection("127.0.0.1", office.port, timeout=30)
    headers = {}
    body = None
    if cookie:
        headers["Cookie"] = "tamarek_office=" + cookie
    if form is not None:
        body = urllib.parse.urlencode(form)
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    conn.request(method, path, body=body, headers=headers)
    r = conn.getresponse()
    out = (r.status, r.msg, r.read())
    conn.close()
    return out


def login(office, user, password):
    """The session cookie of a login over HTTP, and the whole Set-Cookie line."""
    status, headers, _ = request(office, "POST", "/belepes", form={"user": user, "password": password})
    if status != 303:
        return None, None
    line = headers["Set-Cookie"]
    return line.split(";")[0].split("=", 1)[1], line


class OfficeInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = env.make_world()
        cls.office = env.Office()
        cls.second = env.Office()
        cert = os.path.join(cls.folder, "office.crt")
        key = os.path.join(cls.folder, "office.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-keyout", key, "-out", cert], check=True, capture_output=True)
        cls.tls = env.Office(["--tls-cert", cert, "--tls-key", key])
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        for o in (cls.office, cls.second, cls.tls):
            o.stop()
        env.drop_world(cls.folder)

    def setUp(self):
        self.driver.delete_all_cookies()

    # --- helpers ----------------------------------------------------------

    def open(self, path, office=None):
        self.driver.get((office or self.office).base + path)

    def click(self, element):
        """Clicks what leads to another page, and waits until that page is there."""
        mark = "page-%f" % time.monotonic()
        self.driver.execute_script("window.tamarekTestMark = arguments[0];", mark)
        element.click()
        WebDriverWait(self.driver, 30, ignored_exceptions=(WebDriverException,)).until(
            lambda d: d.execute_script(
                "return window.tamarekTestMark !== arguments[0] && document.readyState === 'complete';", mark))

    def browser_login(self, user, password):
        self.open("/belepes")
        self.driver.find_element(By.ID, "user").send_keys(user)
        self.driver.find_element(By.ID, "password").send_keys(password)
        self.click(self.driver.find_element(By.ID, "login"))

    def cookie(self):
        c = self.driver.get_cookie("tamarek_office")
        return c["value"] if c else None

    def h1(self):
        return self.driver.find_element(By.TAG_NAME, "h1").text

    def table(self, table_id, section="tbody"):
        # In one script, so that the live overview cannot swap the table between two reads.
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll(arguments[0])).map(function (r) {"
            " return Array.from(r.querySelectorAll('td, th')).map(function (c) { return c.textContent.trim(); }); });",
            "#%s %s tr" % (table_id, section))

    def shot(self, name):
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            self.driver.save_screenshot(os.path.join(SCREENSHOTS, name + ".png"))

    # --- logging in -------------------------------------------------------

    def test_login_wrong_password_then_logout_ends_the_session(self):
        self.browser_login(env.SHOP_USER, "not-the-password")
        self.assertEqual(self.driver.find_element(By.ID, "message").text, "Hibás felhasználónév vagy jelszó.")
        self.assertIsNone(self.cookie())
        self.browser_login(env.SHOP_USER, env.SHOP_PASSWORD)
        self.assertEqual(self.h1(), "Áttekintés")
        old = self.cookie()
        self.assertRegex(old, "^[0-9a-f]{64}$")
        self.click(self.driver.find_element(By.ID, "logout"))
        self.assertEqual(self.h1(), "Belépés")
        status, headers, _ = request(self.office, "GET", "/", cookie=old)
        self.assertEqual((status, headers["Location"]), (303, "/belepes"))
        self.assertEqual(request(self.office, "GET", "/lejart.csv", cookie=old)[0], 303)

    def test_only_a_viewer_the_server_may_become_logs_in(self):
        user = "clerk_%d" % os.getpid()
        env.psql("CREATE ROLE %s LOGIN PASSWORD 'Pult-jelszo-3'; GRANT %s TO tamarek_office" % (user, user))
        try:
            # Not a viewer: the right password does not let it in.
            self.assertEqual(login(self.office, user, "Pult-jelszo-3"), (None, None))
            # A viewer the owner has not granted to the server: neither.
            env.psql("GRANT tamarek_viewers TO %s; REVOKE %s FROM tamarek_office" % (user, user))
            self.assertEqual(login(self.office, user, "Pult-jelszo-3"), (None, None))
            env.psql("GRANT %s TO tamarek_office" % user)
            self.assertIsNotNone(login(self.office, user, "Pult-jelszo-3")[0])
        finally:
            env.psql("DROP ROLE %s" % user)

    def test_cookie_flags(self):
        session, line = login(self.office, env.SHOP_USER, env.SHOP_PASSWORD)
        self.assertRegex(session, "^[0-9a-f]{64}$")
        flags = [f.strip() for f in line.split(";")[1:]]
        self.assertIn("HttpOnly", flags)
        self.assertIn("SameSite=Strict", flags)
        self.assertNotIn("Secure", flags)
        _, tls_line = login(self.tls, env.SHOP_USER, env.SHOP_PASSWORD)
        self.assertIn("Secure", [f.strip() for f in tls_line.split(";")[1:]])
        self.assertIn("HttpOnly", tls_line)

    def test_post_without_its_token_is_refused(self):
        session, _ = login(self.office, env.SHOP_USER, env.SHOP_PASSWORD)
        self.assertEqual(request(self.office, "POST", "/kilepes", cookie=session, form={})[0], 403)
        self.assertEqual(request(self.office, "POST", "/kilepes", cookie=session, form={"token": "0" * 64})[0], 403)
        self.assertEqual(request(self.office, "GET", "/", cookie=session)[0], 200)

    def test_burst_of_failed_logins_is_slowed(self):
        user, password = "burst_%d" % os.getpid(), "Burst-jelszo-4"
        env.psql("CREATE ROLE %s LOGIN PASSWORD '%s' IN ROLE tamarek_viewers; GRANT %s TO tamarek_office"
                 % (user, password, user))
        try:
            statuses = [request(self.office, "POST", "/belepes", form={"user": user, "password": "wrong"})[0]
                        for _ in range(6)]
            self.assertEqual(statuses[:3], [401, 401, 401])
            self.assertEqual(statuses[3:], [429, 429, 429])
            # While the pause lasts, not even the right password is checked.
            status, headers, body = request(self.office, "POST", "/belepes", form={"user": user, "password": password})
            self.assertEqual(status, 429)
            self.assertGreaterEqual(int(headers["Retry-After"]), 1)
            self.assertIn("Túl sok sikertelen belépés", body.decode())
            # The other server on the same database knows the failures too.
            self.assertEqual(request(self.second, "POST", "/belepes", form={"user": user, "password": password})[0],
                             429)
        finally:
            env.psql("DROP ROLE %s" % user)

    def test_two_servers_share_sessions(self):
        session, _ = login(self.office, env.CHAIN_USER, env.CHAIN_PASSWORD)
        status, _, body = request(self.second, "GET", "/", cookie=session)
        self.assertEqual(status, 200)
        self.assertIn(env.CHAIN_USER, body.decode())
        token = body.decode().split('name="token" value="')[1].split('"')[0]
        self.assertEqual(request(self.second, "POST", "/kilepes", cookie=session, form={"token": token})[0], 303)
        self.assertEqual(request(self.office, "GET", "/", cookie=session)[0], 303)

    # --- the numbers ------------------------------------------------------

    def test_overview_numbers_equal_sql_counts(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        shown = {row[0]: row[1:6] for row in self.table("desks")}
        expected = {r[0]: r[1:] for r in env.psql(
            "SELECT desk, count(*), count(*) FILTER (WHERE state <> 'closed'),"
            " count(*) FILTER (WHERE urgency = 'overdue'), count(*) FILTER (WHERE urgency = 'due today'),"
            " count(*) FILTER (WHERE closed_on >= date_trunc('month', current_date))"
            " FROM case_state GROUP BY desk")}
        self.assertEqual(shown, expected)
        total = self.table("desks", "tfoot")[0]
        self.assertEqual(total[1], str(sum(int(v[0]) for v in expected.values())))
        self.assertEqual(total[3], str(sum(int(v[2]) for v in expected.values())))
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "svg.chart rect")) > 0, True)
        self.shot("attekintes")

    def test_following_an_overdue_case_opens_its_page(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        self.open("/lejart")
        first = self.table("cases")[0]
        link = self.driver.find_element(By.CSS_SELECTOR, "#cases a.case")
        self.shot("lejart")
        self.click(link)
        self.assertEqual(self.h1(), "Ügy")
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".receipt h2").text,
                         "%s – %s. számú ügy" % (first[0], first[1]))
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#fields dd.name").text, first[2])
        self.assertIn("lejárt határidő", self.driver.find_element(By.ID, "state").text)
        self.assertEqual(len(self.table("deadlines")), 4)
        self.shot("ugy")
        # The longest overdue comes first.
        self.open("/lejart")
        days = [int(r[8]) for r in self.table("cases")]
        self.assertEqual(days, sorted(days, reverse=True))

    def test_overdue_filters_and_paging(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        expected = int(env.psql("SELECT count(*) FROM case_state WHERE urgency = 'overdue'")[0][0])
        self.open("/lejart")
        self.assertEqual(self.driver.find_element(By.ID, "count").text, str(expected))
        self.assertEqual(len(self.table("cases")), 50)
        self.click(self.driver.find_element(By.ID, "next"))
        self.assertEqual(len(self.table("cases")), expected - 50)
        self.open("/lejart?desk=gyor-1&claim=Csere&state=open")
        rows = self.table("cases")
        self.assertTrue(rows)
        self.assertEqual({(r[0], r[5], r[6]) for r in rows}, {("gyor-1", "Csere", "nyitott")})

    def test_csv_export_equals_the_list(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        self.open("/lejart?desk=budapest-2")
        shown = self.table("cases")
        status, headers, body = request(self.office, "GET", "/lejart.csv?desk=budapest-2&claim=&state=",
                                        cookie=self.cookie())
        self.assertEqual(status, 200)
        self.assertIn("text/csv", headers["Content-Type"])
        rows = list(csv.reader(io.StringIO(body.decode())))
        self.assertEqual(rows[0][:3], ["pult", "sorszam", "nev"])
        self.assertEqual([r[:7] + r[7:9] for r in rows[1:]], [r[:7] + r[7:9] for r in shown])

    def test_search_by_serial_name_and_phone(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        self.open("/kereses?by=nev&q=" + urllib.parse.quote("ARVIZTURO tükör"))
        self.assertEqual([r[2] for r in self.table("cases")], [env.ACCENTED])
        self.click(self.driver.find_element(By.CSS_SELECTOR, "#cases a.case"))
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#fields dd.name").text, env.ACCENTED)
        self.open("/kereses?by=sorszam&q=2017")
        self.assertEqual([(r[0], r[1]) for r in self.table("cases")], [("budapest-2", "2017")])
        # "06 30 0000017" and "+36 30 000 0017" are one customer.
        self.open("/kereses?by=telefon&q=" + urllib.parse.quote("+36 30 000 0017"))
        self.assertEqual(sorted(r[1] for r in self.table("cases")), ["1017", "2017", "3017"])
        self.shot("kereses")

    def test_products_and_repeat_customers(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        self.open("/termekek")
        shown = {r[0]: r[2] for r in self.table("products")}
        self.assertEqual(shown, {r[0]: r[1] for r in env.psql("SELECT sku, count(*) FROM cases GROUP BY sku")})
        customers = self.table("customers")
        expected = env.psql("SELECT count(*) FROM (SELECT phone_key FROM cases WHERE phone_key <> ''"
                            " GROUP BY phone_key HAVING count(*) > 1) c")[0][0]
        self.assertEqual(str(len(customers)), expected)
        self.shot("termekek")

    # --- who sees what ----------------------------------------------------

    def test_shop_manager_sees_only_their_desks(self):
        self.browser_login(env.SHOP_USER, env.SHOP_PASSWORD)
        self.assertEqual([r[0] for r in self.table("desks")], [env.SHOP_DESK])
        session = self.cookie()
        # Another desk's case, by its URL, is not there at all.
        status, _, body = request(self.office, "GET", "/ugy?desk=budapest-2&pos=0", cookie=session)
        self.assertEqual(status, 404)
        self.assertIn("Nincs ilyen ügy.", body.decode())
        self.assertEqual(request(self.office, "GET", "/ugy?desk=budapest-1&pos=0", cookie=session)[0], 200)
        for path in ("/lejart.csv?desk=&claim=&state=", "/kereses.csv?by=nev&q=Vev"):
            rows = list(csv.reader(io.StringIO(request(self.office, "GET", path, cookie=session)[2].decode())))
            self.assertTrue(rows[1:], path)
            self.assertEqual({r[0] for r in rows[1:]}, {env.SHOP_DESK}, path)
        # The inspector's workbook of another desk holds only its header.
        for desk, cases in (("budapest-2", 0), ("budapest-1", env.CASES_PER_DESK)):
            status, headers, body = request(
                self.office, "GET", "/ellenorzes.xlsx?desk=%s&from=2000-01-01&to=2099-12-31" % desk, cookie=session)
            self.assertEqual(status, 200)
            sheet = zipfile.ZipFile(io.BytesIO(body)).read("xl/worksheets/sheet1.xml").decode()
            self.assertEqual(sheet.count("<row "), 1 + cases, desk)
            if cases:
                # The history in words, as the case page has it.
                self.assertIn("Kati: lezárva: javítva – lezárva a pultnál", sheet)
                self.assertEqual(sheet.count("Kati: lezárva: "), cases // 4)
        status, _, body = request(self.office, "GET", "/lejart.xlsx?desk=&claim=&state=", cookie=session)
        self.assertEqual(status, 200)
        self.assertTrue(zipfile.is_zipfile(io.BytesIO(body)))

    def test_the_database_itself_shows_each_viewer_its_rows(self):
        # Straight in SQL, as each role: what the pages may read is all the role gets.
        tables = ("desks", "cases", "case_events", "case_deadlines", "case_summary", "case_counts", "office_case_state",
                  "office_viewer_desks")
        for user, desks in ((env.SHOP_USER, {env.SHOP_DESK}), (env.CHAIN_USER, set(env.DESKS))):
            for table in tables:
                column = "viewer" if table == "office_viewer_desks" else "desk"
                if table == "office_viewer_desks" and user == env.CHAIN_USER:
                    continue  # the chain's people need no list of desks; they get no grant on it
                seen = {r[0] for r in env.psql("SET ROLE %s; SELECT DISTINCT %s FROM %s" % (user, column, table),
                                               user="tamarek")}
                if table == "office_viewer_desks":
                    self.assertEqual(seen, {env.SHOP_USER}, table)
                else:
                    self.assertTrue(seen <= desks | {"live-1"} and desks <= seen, (user, table, seen))
        # The sync's own view reads its tables as their owner: no viewer may read it.
        with self.assertRaises(subprocess.CalledProcessError):
            env.psql("SET ROLE %s; SELECT count(*) FROM case_state" % env.SHOP_USER, user="tamarek")
        # The server's own role sees no case by itself.
        with self.assertRaises(subprocess.CalledProcessError):
            env.psql("SELECT count(*) FROM cases", user="tamarek_office")

    # --- live -------------------------------------------------------------

    @unittest.skipUnless(env.MAKE_CASE_FILE, "the benchmarks' make_case_file is not built")
    def test_a_sync_changes_the_open_overview_without_a_reload(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        before = self.table("desks", "tfoot")[0][1]
        self.driver.execute_script("window.notReloaded = true;")
        case_file = os.path.join(self.folder, "live.gar")
        subprocess.run([env.MAKE_CASE_FILE, "7", case_file], check=True, capture_output=True)
        started = time.monotonic()
        subprocess.run([env.CASES, "sync", "--desk", "live-1", "--db", env.conninfo("tamarek_owner"), case_file],
                       check=True, capture_output=True)
        synced = time.monotonic()
        after = env.wait_for(lambda: [r for r in self.table("desks") if r[0] == "live-1"], timeout=30)
        seen = time.monotonic()
        self.assertEqual(after[0][1], "7")
        self.assertEqual(self.table("desks", "tfoot")[0][1], str(int(before) + 7))
        self.assertTrue(self.driver.execute_script("return window.notReloaded === true;"))
        # The synced cases are real records: the overdue workbook is made from them.
        self.open("/lejart?desk=live-1")
        names = [r[2] for r in self.table("cases")]
        self.assertTrue(names)
        status, _, body = request(self.office, "GET", "/lejart.xlsx?desk=live-1&claim=&state=", cookie=self.cookie())
        self.assertEqual(status, 200)
        sheet = zipfile.ZipFile(io.BytesIO(body)).read("xl/worksheets/sheet1.xml").decode()
        self.assertEqual(sheet.count("<row "), 1 + len(names))
        for name in names:
            self.assertIn(name, sheet)
        print("\nlive update: the sync took %.3f s, the overview showed it %.3f s after the sync ended"
              % (synced - started, seen - synced), file=sys.stderr)

    # --- hostile data and requests ----------------------------------------

    def test_hostile_names_are_shown_as_text(self):
        self.browser_login(env.SHOP_USER, env.SHOP_PASSWORD)
        for name in env.HOSTILE:
            self.open("/kereses?by=nev&q=" + urllib.parse.quote(name))
            self.assertEqual([r[2] for r in self.table("cases")], [name])
            self.click(self.driver.find_element(By.CSS_SELECTOR, "#cases a.case"))
            self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#fields dd.name").text, name)
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "main img, main script"), [])
            with self.assertRaises(NoAlertPresentException):
                self.driver.switch_to.alert.text
        self.open("/lejart")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "main img, main script"), [])
        self.assertIn(env.HOSTILE[0], [r[2] for r in self.table("cases")])

    def test_sql_in_any_parameter_is_text(self):
        session, _ = login(self.office, env.SHOP_USER, env.SHOP_PASSWORD)
        hostile = ["' OR '1'='1", "budapest-2' OR 'a'='a", "1; DROP TABLE cases; --", "%", "_", "\\"]
        for value in hostile:
            q = urllib.parse.quote(value)
            # (path, whether the value filters every case out)
            for path, none in (("/lejart?desk=%s" % q, True), ("/lejart?claim=%s" % q, True),
                               ("/lejart?state=%s" % q, True), ("/lejart?page=%s" % q, False),
                               ("/kereses?by=sorszam&q=%s" % q, True), ("/kereses?by=nev&q=%s" % q, True),
                               ("/kereses?by=telefon&q=%s" % q, value != "1; DROP TABLE cases; --"),
                               ("/ugy?desk=%s&pos=0" % q, True), ("/ugy?desk=budapest-1&pos=%s" % q, True),
                               ("/?desk=%s" % q, False)):
                status, _, body = request(self.office, "GET", path, cookie=session)
                text = body.decode()
                self.assertIn(status, (200, 404), path)
                self.assertNotIn("<td>budapest-2</td>", text, path)
                if none:
                    self.assertNotIn('<a class="case"', text, path)
                    self.assertNotIn('id="fields"', text, path)
        self.assertEqual(env.psql("SELECT count(*) FROM cases WHERE desk LIKE 'budapest-%'")[0][0], "80")

    def test_a_path_outside_the_application_is_404(self):
        session, _ = login(self.office, env.CHAIN_USER, env.CHAIN_PASSWORD)
        for path in ("/../../etc/passwd", "/static/../../../etc/passwd", "/static/%2e%2e/office_server.cpp",
                     "/static/office.css.bak", "/etc/passwd", "/static/", "/admin", "/ugy/../belepes%00"):
            self.assertEqual(request(self.office, "GET", path, cookie=session)[0], 404, path)
        status, headers, _ = request(self.office, "GET", "/static/office.js")
        self.assertEqual((status, headers["Content-Type"]), (200, "text/javascript; charset=utf-8"))

    def test_every_page_has_its_title(self):
        self.browser_login(env.CHAIN_USER, env.CHAIN_PASSWORD)
        for link, title in (("Lejárt ügyek", "Lejárt ügyek"), ("Keresés", "Keresés"), ("Termékek", "Termékek"),
                            ("Ellenőrzési export", "Ellenőrzési export"), ("Áttekintés", "Áttekintés")):
            self.click(self.driver.find_element(By.LINK_TEXT, link))
            self.assertEqual(self.h1(), title)
            self.shot("page-" + urllib.parse.quote(title))


if __name__ == "__main__":
    unittest.main(verbosity=2)
