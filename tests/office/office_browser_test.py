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
import xml.etree.ElementTree as ET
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


def request(office, method, path, cookie=None, form=None, cookies=None, headers=None, source=None):
    """One request, redirects not followed: (status, headers, body). `source`:
    the local address it comes from (any of 127.0.0.0/8)."""
    source_address = (source, 0) if source else None
    if office.scheme == "https":
        conn = http.client.HTTPSConnection("127.0.0.1", office.port, timeout=30, source_address=source_address,
                                           context=ssl._create_unverified_context())
    else:
        conn = http.client.HTTPConnection("127.0.0.1", office.port, timeout=30, source_address=source_address)
    headers = dict(headers or {})
    body = None
    cookies = dict(cookies or {})
    if cookie:
        cookies["tamarek_office"] = cookie
    if cookies:
        headers["Cookie"] = "; ".join("%s=%s" % kv for kv in cookies.items())
    if form is not None:
        body = urllib.parse.urlencode(form)
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    conn.request(method, path, body=body, headers=headers)
    r = conn.getresponse()
    out = (r.status, r.msg, r.read())
    conn.close()
    return out


def set_cookie(headers, name):
    """The Set-Cookie line of the cookie `name`, or None."""
    lines = [line for line in headers.get_all("Set-Cookie") or [] if line.startswith(name + "=")]
    return lines[0] if lines else None


def cookie_value(line):
    return line.split(";")[0].split("=", 1)[1]


def login_form(office, source=None):
    """The login form's token and the cookie that came with it."""
    status, headers, body = request(office, "GET", "/belepes", source=source)
    assert status == 200, status
    token = body.decode().split('name="token" value="')[1].split('"')[0]
    return token, cookie_value(set_cookie(headers, "tamarek_login"))


def post_login(office, user, password, source=None, forwarded=None):
    """A login as the form sends it, with its token: (status, headers, body)."""
    token, cookie = login_form(office, source)
    return request(office, "POST", "/belepes", form={"token": token, "user": user, "password": password},
                   cookies={"tamarek_login": cookie}, source=source,
                   headers={"X-Forwarded-For": forwarded} if forwarded else None)


def login(office, user, password):
    """The session cookie of a login over HTTP, and the whole Set-Cookie line."""
    status, headers, _ = post_login(office, user, password)
    if status != 303:
        return None, None
    line = set_cookie(headers, "tamarek_office")
    return cookie_value(line), line


def xlsx_rows(body, sheet=1):
    """A workbook's sheet as rows of cells, each (text, whether it is a number)."""
    main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    root = ET.fromstring(zipfile.ZipFile(io.BytesIO(body)).read("xl/worksheets/sheet%d.xml" % sheet))
    rows = []
    for row in root.iter(main + "row"):
        cells = {}
        for c in row.iter(main + "c"):
            letters = "".join(ch for ch in c.get("r") if ch.isalpha())
            column = 0
            for ch in letters:
                column = column * 26 + ord(ch) - ord("A") + 1
            if c.get("t") == "inlineStr":
                cells[column - 1] = ("".join(t.text or "" for t in c.iter(main + "t")), False)
            else:
                assert c.get("t") is None, c.get("t")  # no shared strings in a constant-memory workbook
                v = c.find(main + "v")
                cells[column - 1] = ((v.text if v is not None else ""), v is not None)
        rows.append([cells.get(i, ("", False)) for i in range(max(cells) + 1 if cells else 0)])
    return rows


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
            statuses = [post_login(self.office, user, "wrong")[0] for _ in range(6)]
            self.assertEqual(statuses[:3], [401, 401, 401])
            self.assertEqual(statuses[3:], [429, 429, 429])
            # While the pause lasts, not even the right password is checked.
            status, headers, body = post_login(self.office, user, password)
            self.assertEqual(status, 429)
            self.assertGreaterEqual(int(headers["Retry-After"]), 1)
            self.assertIn("Túl sok sikertelen belépés", body.decode())
            # The other server on the same database knows the failures too.
            self.assertEqual(post_login(self.second, user, password)[0], 429)
        finally:
            env.psql("DROP ROLE %s" % user)

    def test_a_login_post_needs_the_forms_token_in_the_form_and_its_cookie(self):
        user = "csrf_%d" % os.getpid()
        status, headers, body = request(self.office, "GET", "/belepes")
        line = set_cookie(headers, "tamarek_login")
        flags = [f.strip() for f in line.split(";")[1:]]
        self.assertEqual(sorted(flags), ["HttpOnly", "Path=/belepes", "SameSite=Strict"])
        token = cookie_value(line)
        self.assertRegex(token, "^[0-9a-f]{64}$")
        self.assertIn('name="token" value="%s"' % token, body.decode())
        _, tls_headers, _ = request(self.tls, "GET", "/belepes")
        self.assertIn("Secure", set_cookie(tls_headers, "tamarek_login"))
        other, _ = login_form(self.office)
        self.assertNotEqual(other, token)
        # (form fields beside user and password, cookies): what another site's form could send, and less.
        for form, cookies in (({}, {}), ({"token": token}, {}), ({}, {"tamarek_login": token}),
                              ({"token": other}, {"tamarek_login": token}), ({"token": ""}, {"tamarek_login": ""})):
            for password in (env.SHOP_PASSWORD, "wrong"):
                status, headers, body = request(
                    self.office, "POST", "/belepes", cookies=cookies,
                    form=dict(form, user=env.SHOP_USER if password == env.SHOP_PASSWORD else user,
                              password=password))
                self.assertEqual(status, 403, (form, cookies))
                self.assertIsNone(set_cookie(headers, "tamarek_office"), (form, cookies))
                self.assertIn("nem erről a belépőlapról jött", body.decode())
        # Refused unchecked: not even counted as a failure.
        self.assertEqual(env.psql("SELECT count(*) FROM office_login_failures WHERE who = 'user:%s'" % user)[0][0], "0")
        # With the token of the form, both ways, it works; and the form's cookie is cleared.
        status, headers, _ = request(self.office, "POST", "/belepes", cookies={"tamarek_login": token},
                                     form={"token": token, "user": env.SHOP_USER, "password": env.SHOP_PASSWORD})
        self.assertEqual(status, 303)
        self.assertRegex(cookie_value(set_cookie(headers, "tamarek_office")), "^[0-9a-f]{64}$")
        self.assertIn("Max-Age=0", set_cookie(headers, "tamarek_login"))
        # A browser that opened two login pages can log in from either: the second kept the first's token.
        self.open("/belepes")
        first = self.driver.find_element(By.NAME, "token").get_attribute("value")
        self.open("/belepes")
        self.assertEqual(self.driver.find_element(By.NAME, "token").get_attribute("value"), first)
        self.shot("belepes")
        # The form without its token, in the browser: the user reads why, and is not logged in.
        self.driver.execute_script("document.querySelector('input[name=token]').remove();")
        self.driver.find_element(By.ID, "user").send_keys(env.SHOP_USER)
        self.driver.find_element(By.ID, "password").send_keys(env.SHOP_PASSWORD)
        self.click(self.driver.find_element(By.ID, "login"))
        self.assertEqual(self.driver.find_element(By.ID, "message").text,
                         "A belépés nem erről a belépőlapról jött, ezért nem történt semmi. "
                         "Adja meg újra a nevét és a jelszavát.")
        self.assertIsNone(self.cookie())
        self.shot("belepes-elutasitva")
        # The form it shows again works.
        self.driver.find_element(By.ID, "password").send_keys(env.SHOP_PASSWORD)
        self.click(self.driver.find_element(By.ID, "login"))
        self.assertEqual(self.h1(), "Áttekintés")
        self.assertRegex(self.cookie(), "^[0-9a-f]{64}$")

    def test_x_forwarded_for_counts_only_from_a_trusted_proxy(self):
        proxy = env.Office(["--trusted-proxies", "192.0.2.1, 127.0.0.1"])
        try:
            def failures(address):
                return int(env.psql("SELECT count(*) FROM office_login_failures WHERE who = 'address:%s'"
                                    % address)[0][0])

            local_before = failures("127.0.0.1")
            # (server, the peer's address, the X-Forwarded-For of each try, the address the failures count for)
            cases = ((proxy, "127.0.0.1", lambda i: "10.1.1.%d, 203.0.113.7" % i, "203.0.113.7"),
                     (proxy, "127.0.0.2", lambda i: "203.0.113.%d" % (100 + i), "127.0.0.2"),
                     (self.office, "127.0.0.3", lambda i: "203.0.113.%d" % (150 + i), "127.0.0.3"))
            for n, (office, peer, forwarded, counted) in enumerate(cases):
                for i in range(10):
                    status = post_login(office, "nobody_%d_%d_%d" % (os.getpid(), n, i), "wrong", source=peer,
                                        forwarded=forwarded(i))[0]
                    self.assertEqual(status, 401, (peer, i))
                self.assertEqual(failures(counted), 10, peer)
                # Four more, as if just now: a pause of 16 s, which no busy machine outwaits.
                env.psql("INSERT INTO office_login_failures (who) SELECT 'address:%s' FROM generate_series(1, 4)"
                         % counted)
                # The same client, whatever it writes in front of the hop, or names of itself, is slowed.
                status, headers, _ = post_login(office, "nobody_%d_%d_x" % (os.getpid(), n), "wrong", source=peer,
                                                forwarded="198.51.100.1, " + forwarded(11))
                self.assertEqual(status, 429, peer)
            # Another client behind the trusted proxy is not.
            self.assertEqual(post_login(proxy, "nobody_%d_y" % os.getpid(), "wrong", source="127.0.0.1",
                                        forwarded="203.0.113.8")[0], 401)
            self.assertEqual(failures("203.0.113.8"), 1)
            self.assertEqual(failures("127.0.0.1"), local_before)
            for i in range(10):
                self.assertEqual(failures("203.0.113.%d" % (100 + i)) + failures("203.0.113.%d" % (150 + i)), 0)
        finally:
            proxy.stop()
            env.psql("DELETE FROM office_login_failures WHERE who LIKE 'address:203.0.113.%' OR who IN"
                     " ('address:127.0.0.2', 'address:127.0.0.3')")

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

    def workbook_matches_csv(self, session, csv_path, xlsx_path, numbers):
        """The workbook's rows are the CSV's, the columns `numbers` as number cells: the rows, without the header."""
        status, headers, body = request(self.office, "GET", xlsx_path, cookie=session)
        self.assertEqual(status, 200, xlsx_path)
        self.assertIn("spreadsheetml", headers["Content-Type"])
        self.assertIn('filename="%s"' % xlsx_path.split("?")[0][1:], headers["Content-Disposition"])
        sheet = xlsx_rows(body)
        rows = list(csv.reader(io.StringIO(request(self.office, "GET", csv_path, cookie=session)[2].decode())))
        self.assertEqual(len(sheet), len(rows), xlsx_path)
        self.assertTrue(all(not number for _, number in sheet[0]))
        for got, want in zip(sheet[1:], rows[1:]):
            got = got + [("", False)] * (len(want) - len(got))
            self.assertEqual(len(got), len(want), xlsx_path)
            for column, ((text, number), expected) in enumerate(zip(got, want)):
                if column in numbers and expected != "":
                    self.assertTrue(number, (xlsx_path, column, text))
                    self.assertEqual(float(text), float(expected), (xlsx_path, column))
                else:
                    self.assertEqual((text, number), (expected, False), (xlsx_path, column))
        return rows[1:]

    def test_every_list_as_a_workbook_holds_the_rows_of_its_csv(self):
        # (the page, the id of its workbook's link, its CSV, the columns that are numbers)
        lists = (("/", "xlsx", "/attekintes.csv", {1, 2, 3, 4, 5, 6}),
                 ("/termekek", "xlsx", "/termekek.csv", {2, 3, 4, 5, 6, 7, 8}),
                 ("/termekek", "customers-xlsx", "/ugyfelek.csv", {1}))
        every_desk = {r[0] for r in env.psql("SELECT desk FROM desks")}  # a synced desk's too
        for user, password, desks in ((env.CHAIN_USER, env.CHAIN_PASSWORD, every_desk),
                                      (env.SHOP_USER, env.SHOP_PASSWORD, {env.SHOP_DESK})):
            self.driver.delete_all_cookies()
            self.browser_login(user, password)
            got = {}
            for page, link, csv_path, numbers in lists:
                self.open(page)
                href = self.driver.find_element(By.ID, link).get_attribute("href")
                csv_href = self.driver.find_element(By.ID, link.replace("xlsx", "csv")).get_attribute("href")
                self.assertEqual(urllib.parse.urlsplit(csv_href).path, csv_path)
                xlsx_path = urllib.parse.urlsplit(href).path
                self.assertEqual(xlsx_path, csv_path.replace(".csv", ".xlsx"))
                got[csv_path] = self.workbook_matches_csv(self.cookie(), csv_path, xlsx_path, numbers)
                if page == "/termekek" and link == "xlsx":
                    self.assertEqual([r[:9] for r in self.table("products")], got[csv_path])
                    self.shot("termekek-" + user.split("_")[0])
            # Only the rows of the viewer's desks.
            self.assertEqual({r[0] for r in got["/attekintes.csv"]}, desks | {"összesen"}, user)
            customer_desks = {d for r in got["/ugyfelek.csv"] for d in r[3].split(", ")}
            self.assertTrue(env.SHOP_DESK in customer_desks and customer_desks <= desks, (user, customer_desks))
            claims = {r[0]: r[1] for r in env.psql(
                "SELECT sku, count(*) FROM cases WHERE desk = ANY (string_to_array(:'desks', ',')) GROUP BY sku",
                variables={"desks": ",".join(sorted(desks))})}
            self.assertEqual({r[0]: r[2] for r in got["/termekek.csv"]}, claims, user)
            # The search's workbook: its cases as the desk's records have them, and their desk.
            self.open("/kereses?by=nev&q=Vev")
            self.assertEqual(urllib.parse.urlsplit(self.driver.find_element(By.ID, "xlsx").get_attribute("href")).path,
                             "/kereses.xlsx")
            status, _, body = request(self.office, "GET", "/kereses.xlsx?by=nev&q=Vev", cookie=self.cookie())
            self.assertEqual(status, 200)
            sheet = xlsx_rows(body)
            shown = self.table("cases")
            self.assertTrue(shown)
            # (The suite's cases have empty records: the desk says which row is which.)
            self.assertEqual([r[-1][0] for r in sheet[1:]], [r[0] for r in shown], user)
            self.assertEqual(sheet[0][0][0], "sorszam")
            found = {r[-1][0] for r in sheet[1:]}
            self.assertTrue(env.SHOP_DESK in found and found <= desks, (user, found))
        self.shot("kereses-munkafuzet")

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
