#!/usr/bin/python3
"""The phones' pages in a real browser (Chromium, headless, at a phone's size).

Pairs through the QR code's address, presses 出発 and 配達完了 on the delivery page and checks the
stored sale bytes, then watches the kitchen page pick up an order stored by another program within a
second. Screenshots go to SHOTS_DIR when given.

    phones_browser.py SORANOWA_ADMIN [SHOTS_DIR]

Exit 77 (skipped) when Chromium, its driver or Selenium is missing.
"""
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
RECORD = 1628
OFF_NO, OFF_TIME, OFF_DEPART, OFF_STAFF, OFF_DONE, OFF_COLLECT, OFF_CSTAFF, OFF_STATUS = 8, 14, 1562, 1570, 1590, 1598, 1606, 1626

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.common.exceptions import StaleElementReferenceException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("skipped: python3-selenium is missing")
    sys.exit(SKIP)
if not shutil.which("chromium") or not shutil.which("chromedriver"):
    print("skipped: chromium or chromium-driver is missing")
    sys.exit(SKIP)


def ole_now():
    delta = datetime.datetime.now() - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


def append_order(data, number):
    """Appends a new received order for today, as a counter beside the server would store it."""
    path = os.path.join(data, "Sales.snw")
    with open(path, "rb") as f:
        f.seek(-RECORD, os.SEEK_END)
        rec = bytearray(f.read(RECORD))
    rec[0:8] = datetime.date.today().strftime("%Y%m%d").encode()
    struct.pack_into("<h", rec, OFF_NO, number)
    struct.pack_into("<d", rec, OFF_TIME, ole_now())
    for off in (OFF_DEPART, OFF_DONE, OFF_COLLECT):
        struct.pack_into("<d", rec, off, 1.0)
    rec[OFF_STAFF:OFF_STAFF + 20] = b" " * 20
    rec[OFF_CSTAFF:OFF_CSTAFF + 20] = b" " * 20
    struct.pack_into("<h", rec, OFF_STATUS, 1)
    with open(path, "ab") as f:
        f.write(rec)
    return datetime.date.today().strftime("%Y%m%d") + str(number)


def read_order(data, key):
    with open(os.path.join(data, "Sales.snw"), "rb") as f:
        blob = f.read()
    for i in range(0, len(blob) - RECORD + 1, RECORD):
        rec = blob[i:i + RECORD]
        if rec[0:8].decode("latin-1") + str(struct.unpack_from("<h", rec, OFF_NO)[0]) == key:
            return rec
    raise AssertionError("order %s is not on file" % key)


def main():
    admin = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    work = tempfile.mkdtemp(prefix="soranowa-phones-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
    data = os.path.join(work, "data")
    server = driver = None
    try:
        subprocess.run([admin, "sample-data", data, "--customers", "20", "--orders", "30", "--days", "1",
                        "--seed", "4"], check=True, env=env, stdout=subprocess.DEVNULL)
        with open(os.path.join(data, "Staff.snw"), "rb") as f:
            staff = f.read().decode("cp932").splitlines()[0].strip()
        key = append_order(data, 801)
        code = subprocess.run([admin, "pair", data, "--staff", staff], check=True, env=env,
                              capture_output=True, text=True).stdout.strip()
        server = subprocess.Popen([admin, "serve", data, "--port", "0", "--address", "127.0.0.1"], env=env,
                                  stdout=subprocess.PIPE, text=True)
        line = server.stdout.readline().strip()
        port = re.match(r"listening on http://127\.0\.0\.1:(\d+)/", line).group(1)
        base = "http://127.0.0.1:" + port

        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=390,844",
                    "--user-data-dir=" + os.path.join(work, "profile")):
            options.add_argument(arg)
        driver = webdriver.Chrome(service=Service(executable_path=shutil.which("chromedriver")), options=options)

        # Headless Chromium keeps its window at least 500 pixels wide: the page gets the phone's
        # own viewport from the device emulation instead.
        def screen(width, height):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})

        screen(390, 844)
        wait = WebDriverWait(driver, 10)

        # The QR code's address: the code after "#" pairs, and the delivery page opens.
        driver.get(base + "/pair#" + code)
        wait.until(lambda d: d.execute_script("return location.pathname") == "/")
        card = '[data-key="%s"]' % key
        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, card))
        assert staff in driver.find_element(By.ID, "staff").text
        assert driver.execute_script("return innerWidth") == 390
        # Nothing runs off the side of a phone's screen.
        assert driver.execute_script("return document.documentElement.scrollWidth") <= 390
        if shots:
            driver.save_screenshot(os.path.join(shots, "delivery-phone.png"))

        def press(label, status):
            # A live event may redraw the card between finding the button and tapping it (a finger
            # then meets the new button in the same place): the button is found again.
            selector = card + " .steps button[data-step='%d']" % (status - 1)

            def tap(d):
                try:
                    button = d.find_element(By.CSS_SELECTOR, selector)
                    if button.text != label or not button.is_enabled():
                        return False
                    button.click()
                    return True
                except StaleElementReferenceException:
                    return False

            wait.until(tap, "no enabled button %s" % label)
            wait.until(lambda d: struct.unpack_from("<h", read_order(data, key), OFF_STATUS)[0] == status)

        press("出発", 2)
        rec = read_order(data, key)
        assert rec[OFF_STAFF:OFF_STAFF + 20].decode("cp932").strip() == staff
        assert struct.unpack_from("<d", rec, OFF_DEPART)[0] > 1.0
        # The page redraws its cards: ask the page itself rather than hold on to an element.
        wait.until(lambda d: "出発を記録しました。" in d.execute_script(
            "const c = document.querySelector(arguments[0]); return c ? c.innerText : ''", card))
        wait.until(lambda d: d.execute_script(
            "const b = document.querySelector(arguments[0]); return b && !b.disabled",
            card + " button[data-step='2']"))
        press("配達完了", 3)
        rec = read_order(data, key)
        assert struct.unpack_from("<d", rec, OFF_DONE)[0] > 1.0
        assert struct.unpack_from("<d", rec, OFF_COLLECT)[0] == 1.0
        if shots:
            driver.save_screenshot(os.path.join(shots, "delivery-phone-after-steps.png"))

        # The kitchen page: an order stored meanwhile shows within a second.
        driver.get(base + "/kitchen")
        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "section.order") or
                   d.find_elements(By.CSS_SELECTOR, ".empty"))
        wait.until(lambda d: "最新" in d.execute_script("return document.getElementById('live').innerText"))
        started = time.monotonic()
        new_key = append_order(data, 802)
        WebDriverWait(driver, 1.0, poll_frequency=0.02).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, '[data-key="%s"]' % new_key))
        took = time.monotonic() - started
        print("kitchen page showed the new order after %.0f ms" % (took * 1000))
        if shots:
            driver.save_screenshot(os.path.join(shots, "kitchen-phone.png"))
            screen(820, 1180)
            driver.get(base + "/")
            time.sleep(1)
            driver.save_screenshot(os.path.join(shots, "delivery-tablet.png"))
            driver.get(base + "/kitchen")
            time.sleep(1)
            driver.save_screenshot(os.path.join(shots, "kitchen-tablet.png"))
        print("1 passed, 0 failed")
        return 0
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
