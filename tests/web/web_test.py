"""The page in headless Chromium against the native programs.

  web_test.py capture SITE CAPTURE   frames and samples of a test run equal
                                     intro-capture's, pixel for pixel and
                                     sample for sample
  web_test.py live SITE CAPTURE      a real run: click to start, 60 frames a
                                     second, sound, Escape, the closing picture
  web_test.py damaged SITE           bad data files and a damaged program:
                                     the message on the page
  web_test.py phone SITE CAPTURE     a phone's screen and touch: tap to start,
                                     End, the closing picture, Watch again
  web_test.py loading SITE           a slow network: the title at once, the
                                     progress bar, a click kept while loading
  web_test.py site SITE CAPTURE      meta tags, preview picture, icons, the
                                     invitation as text, noscript, the
                                     server's compression, the file:// and
                                     not-secure cases, the web app manifest
  web_test.py offline SITE CAPTURE   installable; after one visit the show
                                     plays with no network, frames and
                                     samples as intro-capture's; a new
                                     release replaces the kept one whole
  web_test.py interruptions SITE     the screen kept on while the show plays
                                     (across a hidden tab), and the sound
                                     back in step after something else took
                                     the output
  web_test.py lighthouse SITE TOOLS REPORTS
                                     Lighthouse's scores on the mobile and
                                     desktop profiles (TOOLS: where
                                     tools/ci/lighthouse.sh installed it)
  web_test.py bench SITE CAPTURE     figures: first frame, frame cost, sizes

SITE is the built site folder, CAPTURE the native intro-capture (run in the
folder of its data.qvx)."""
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

# CTest's mark for a test that could not run here; where the browser tests
# must run (CI), QVX_WEB_REQUIRED=1 makes that a failure.
SKIPPED = 1 if os.environ.get('QVX_WEB_REQUIRED') == '1' else 77

# Every phase: fade-in, opening, main loop with text pages, the exit
# sequence (Escape at 1200: its frames are 1201-1500).
FRAMES = '1,128,256,257,290,316,317,600,1000,1150,1199,1201,1300,1400,1401,1450,1500'
ESCAPE_AT = 1200
DATA_MESSAGE = "Error reading data, get a fresh copy."
MODULE_MESSAGE = "Can't play the file"


def frame_numbers(spec):
    numbers = []
    for item in spec.split(','):
        first, _, last = item.partition('-')
        numbers.extend(range(int(first), int(last or first) + 1))
    return numbers


def native_rgb(png):
    return subprocess.run(['convert', png, '-depth', '8', 'rgb:-'], check=True,
                          capture_output=True).stdout


def rgb_of(rgba):
    """The colour bytes of RGBA pixels; fails on a pixel that is not opaque."""
    if rgba[3::4] != b'\xff' * (len(rgba) // 4):
        raise AssertionError('the canvas has pixels that are not opaque')
    out = bytearray(len(rgba) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def run_capture(capture, out, *args):
    subprocess.run([capture, *args], cwd=os.path.dirname(capture), check=True,
                   stdout=subprocess.DEVNULL, timeout=600)


def page_run(browser, base, query, seconds=600):
    browser.open(base + 'index.html?capture=1&' + query)
    browser.wait_for('qvxTest.done || qvxTest.message !== null', seconds)
    message = browser.evaluate('qvxTest.message')
    if message is not None:
        raise AssertionError('the page reported: %s' % message)


def native_run(capture, work):
    """intro-capture's frames (FRAMES, Escape at ESCAPE_AT) and sound, in work."""
    run_capture(capture, work, '--frames', FRAMES, '--out', work,
                '--escape-at', str(ESCAPE_AT), '--wav', os.path.join(work, 'show.wav'))


def compare_run(browser, base, work):
    """A test run of the page against native_run's files: the failures."""
    failures = []
    page_run(browser, base, 'frames=%s&escape-at=%d&audio=1' % (FRAMES, ESCAPE_AT))
    for n in frame_numbers(FRAMES):
        rgba = base64.b64decode(browser.evaluate('qvxTest.frameBase64(%d)' % n))
        native = native_rgb(os.path.join(work, 'frame-%06d.png' % n))
        diff = differing_pixels(rgb_of(rgba), native)
        print('frame %5d: %d differing pixels' % (n, diff))
        if diff:
            failures.append('frame %d: %d pixels differ' % (n, diff))
    samples = base64.b64decode(browser.evaluate('qvxTest.samplesBase64()'))
    native_samples = open(os.path.join(work, 'show.wav'), 'rb').read()[44:]
    print('samples: page %d bytes, native %d bytes' % (len(samples), len(native_samples)))
    if samples != native_samples:
        first = next((i for i in range(min(len(samples), len(native_samples)))
                      if samples[i] != native_samples[i]), None)
        failures.append('samples differ (sizes %d, %d; first at byte %s)'
                        % (len(samples), len(native_samples), first))
    return failures


def test_capture(site, capture):
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        native_run(capture, work)
        with serve(site) as base, Browser() as browser:
            return compare_run(browser, base, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_live(site, capture):
    failures = []
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        run_capture(capture, work, '--frames', '1500', '--out', work, '--escape-at', '1200')
        closing = native_rgb(os.path.join(work, 'frame-001500.png'))
        with serve(site) as base, Browser() as browser:
            browser.open(base + 'index.html')
            browser.wait_for('!document.getElementById("start").hidden', 60)
            # Full screen on the button, and off again; the show waits still.
            button = ('(() => { const r = document.getElementById("fullscreen").getBoundingClientRect();'
                      ' return [r.x + r.width / 2, r.y + r.height / 2]; })()')
            browser.click(*browser.evaluate(button))
            browser.wait_for('document.fullscreenElement !== null', 10)
            shape = browser.evaluate(
                '(() => { const r = document.getElementById("screen").getBoundingClientRect();'
                ' return [document.fullscreenElement.id, innerWidth, innerHeight, r.width, r.height]; })()')
            print('live: full screen on %s, window %d x %d, picture %.1f x %.1f' % tuple(shape))
            if shape[0] != 'stage' or abs(shape[3] * 3 - shape[4] * 4) > 4 or \
                    (abs(shape[3] - shape[1]) > 1 and abs(shape[4] - shape[2]) > 1):
                failures.append('full screen: %s' % shape)
            browser.click(*browser.evaluate(button))  # it moved with the window
            browser.wait_for('document.fullscreenElement === null', 10)
            if browser.evaluate('qvxTest.presented') != 0:
                failures.append('the show ran before the click')
            browser.click(400, 300)
            browser.wait_for('qvxTest.presented >= 120', 30)
            # Frames a second over five seconds. A stall of the whole browser
            # (a busy machine) restarts the pace and costs frames, so a
            # window that missed is measured again, twice at most.
            for attempt in range(3):
                n0, t0 = browser.evaluate('[qvxTest.presented, performance.now()]')
                time.sleep(5)
                n1, t1 = browser.evaluate('[qvxTest.presented, performance.now()]')
                rate = (n1 - n0) * 1000 / (t1 - t0)
                print('live: %.2f frames a second' % rate)
                if abs(rate - 60) <= 1:
                    break
            else:
                failures.append('%.2f frames a second' % rate)
            browser.wait_for('qvxTest.presented >= 420', 60)
            time.sleep(0.5)
            state, peak = browser.evaluate('[qvxTest.audioState, qvxTest.audioPeakAfterFadeIn]')
            print('live: audio context %s, peak after the fade-in %.3f' % (state, peak))
            if state != 'running' or peak < 0.01:
                failures.append('sound: context %s, peak %.4f' % (state, peak))
            # A hidden tab: the show and its sound wait, then go on in place.
            browser.hide(True)
            browser.wait_for('document.hidden && qvxTest.audioState === "suspended"', 10)
            paused_at = browser.evaluate('qvxTest.presented')
            time.sleep(2)
            still = browser.evaluate('qvxTest.presented') - paused_at
            browser.hide(False)
            browser.wait_for('!document.hidden && qvxTest.audioState === "running"', 10)
            start = browser.evaluate('[qvxTest.presented, performance.now()]')
            time.sleep(1)
            end = browser.evaluate('[qvxTest.presented, performance.now()]')
            went_on = (end[0] - start[0]) * 1000 / (end[1] - start[1])
            print('live: hidden for 2 s, %d frames shown; then %.1f a second from frame %d'
                  % (still, went_on, start[0]))
            if still != 0 or start[0] - paused_at > 10 or went_on < 50:
                failures.append('hidden tab: %d frames while hidden, went on from %d after %d, '
                                'at %.1f a second' % (still, start[0], paused_at, went_on))
            browser.key('Escape', 'Escape', 27)
            # A second Escape during the exit sequence is ignored.
            browser.wait_for('qvxTest.escapeTakenAt !== null', 10)
            time.sleep(0.5)
            browser.key('Escape', 'Escape', 27)
            browser.wait_for('qvxTest.done', 30)
            # The call that takes Escape shows nothing; the exit sequence's
            # 300 frames follow.
            shown = browser.evaluate('qvxTest.presented - qvxTest.escapeTakenAt')
            print('live: %d frames after Escape' % shown)
            if shown != 300:
                failures.append('%d frames after Escape, not 300' % shown)
            if browser.evaluate('document.getElementById("again").hidden'):
                failures.append('no "Watch again" button at the end')
            rgba = base64.b64decode(browser.evaluate('qvxTest.canvasBase64()'))
            diff = differing_pixels(rgb_of(rgba), closing)
            print('live: closing picture, %d differing pixels' % diff)
            if diff:
                failures.append('the closing picture differs in %d pixels' % diff)
            # A double-click on the picture toggles full screen too.
            browser.double_click(400, 200)
            browser.wait_for('document.fullscreenElement !== null', 10)
            browser.double_click(400, 200)
            browser.wait_for('document.fullscreenElement === null', 10)
            # Watch again: a fresh show starts at once.
            browser.evaluate('document.getElementById("again").click()')
            browser.wait_for('qvxTest.presented >= 30', 10)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def element_centre(browser, selector):
    return browser.evaluate(
        '(() => { const r = document.querySelector(%r).getBoundingClientRect();'
        ' return [r.x + r.width / 2, r.y + r.height / 2]; })()' % selector)


def closing_picture(capture, work):
    """The closing picture that stays after the exit sequence, natively."""
    run_capture(capture, work, '--frames', '1500', '--out', work, '--escape-at', '1200')
    return native_rgb(os.path.join(work, 'frame-001500.png'))


def test_phone(site, capture):
    """A phone's screen with touch: a tap starts the show, the on-screen End
    ends it with the closing picture, "Watch again" works by touch, a double
    tap toggles full screen."""
    failures = []
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        closing = closing_picture(capture, work)
        with serve(site) as base, Browser() as browser:
            browser.emulate_phone()
            browser.open(base + 'index.html')
            browser.wait_for('!document.getElementById("start").hidden', 60)
            notice = browser.evaluate('document.getElementById("start").textContent')
            print('phone: start notice %r' % notice)
            if notice != 'tap to start':
                failures.append('the start notice says %r' % notice)
            browser.tap(195, 300)
            browser.wait_for('qvxTest.presented >= 60', 30)
            end = browser.evaluate('(() => { const b = document.getElementById("end");'
                                   ' return [b.hidden, b.getAttribute("aria-label")]; })()')
            print('phone: End control hidden %s, named %r' % tuple(end))
            if end[0] or 'End' not in (end[1] or ''):
                failures.append('the End control: %s' % end)
            # Untouched, the controls fade and take no taps: the first tap
            # on the faded End only brings them back.
            browser.wait_for('document.getElementById("controls").classList.contains("idle")', 10)
            browser.tap(*element_centre(browser, '#end'))
            time.sleep(0.5)
            if browser.evaluate('qvxTest.escapeTakenAt !== null'):
                failures.append('a tap on the faded End ended the show')
            if browser.evaluate('document.getElementById("controls").classList.contains("idle")'):
                failures.append('a tap did not bring the controls back')
            browser.tap(*element_centre(browser, '#end'))
            browser.wait_for('qvxTest.escapeTakenAt !== null', 10)
            browser.wait_for('qvxTest.done', 30)
            shown = browser.evaluate('qvxTest.presented - qvxTest.escapeTakenAt')
            rgba = base64.b64decode(browser.evaluate('qvxTest.canvasBase64()'))
            diff = differing_pixels(rgb_of(rgba), closing)
            print('phone: %d frames after End, closing picture %d differing pixels' % (shown, diff))
            if shown != 300 or diff:
                failures.append('after End: %d frames, closing picture %d pixels off' % (shown, diff))
            state = browser.evaluate('qvxTest.audioState')
            time.sleep(1)
            state = browser.evaluate('qvxTest.audioState')
            print('phone: sound output after the end: %s' % state)
            if state != 'suspended':
                failures.append('the sound output is %s after the end' % state)
            # A double tap on the picture: full screen, and back.
            for expected in ('!== null', '=== null'):
                browser.tap(195, 300)
                browser.tap(195, 300)
                browser.wait_for('(document.fullscreenElement %s)' % expected, 10)
            browser.tap(*element_centre(browser, '#again'))
            browser.wait_for('qvxTest.presented >= 30 && qvxTest.audioState === "running"', 10)
            print('phone: watched again by a tap')
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def test_loading(site):
    """At 1.6 Mbit/s: the title within 2 s, a moving progress bar, and a
    click given while loading starts the show once it is there."""
    failures = []
    with serve(site, kbit=1600, latency_ms=150) as base, Browser() as browser:
        browser.call('Page.navigate', url=base + 'index.html')
        browser.wait_for('document.getElementById("title") !== null', 10)
        browser.wait_for('document.getElementById("title").complete', 10)
        if not browser.evaluate('document.getElementById("title").naturalWidth === 640'):
            failures.append('the title picture did not load')
        browser.wait_for('performance.getEntriesByName("first-contentful-paint").length > 0', 10)
        paint = browser.evaluate(
            '(() => { const t = performance.getEntriesByType("resource")'
            '.find((e) => e.name.includes("title.webp"));'
            ' const p = performance.getEntriesByName("first-contentful-paint")[0];'
            ' return [t ? t.responseEnd : null, p ? p.startTime : null]; })()')
        print('loading: title picture arrived at %s ms, first paint at %s ms' % tuple(paint))
        if paint[0] is None or paint[0] > 2000 or paint[1] is None or paint[1] > 2000:
            failures.append('the title was not on screen within 2 s: %s' % paint)
        browser.wait_for('typeof qvxTest === "object" && qvxTest.loadedBytes > 0', 20)
        first = browser.evaluate('document.getElementById("progress").value')
        time.sleep(1)
        second, total = browser.evaluate(
            '[document.getElementById("progress").value, document.getElementById("progress").max]')
        print('loading: progress %d then %d of %d bytes' % (first, second, total))
        if not 0 < first < second < total:
            failures.append('the progress bar: %d, %d of %d' % (first, second, total))
        if not browser.evaluate('document.getElementById("start").hidden'):
            failures.append('"start" was offered before the show was loaded')
        browser.click(400, 300)
        waited = browser.wait_for('qvxTest.presented >= 60', 60)
        ready = browser.evaluate('qvxTest.startNoticeMs')
        print('loading: the click given while loading started the show (%.1f s later)' % waited)
        if ready is not None:
            failures.append('the page asked for a second click')
    return failures


# The files of the site's release that the service worker keeps, as the
# page and the manifest name them (?h=...), and the page itself.
def kept_files(browser):
    return browser.evaluate(
        '(async () => { const names = await caches.keys(); const out = {};'
        ' for (const name of names) out[name] = (await (await caches.open(name)).keys())'
        '.map((r) => r.url.slice(location.origin.length + 1)).sort();'
        ' return out; })()')


def offline_start(browser, base, what):
    """The page opened again, the show started by a click and its sound
    heard: the failures."""
    browser.open(base + 'index.html')
    browser.wait_for('!document.getElementById("start").hidden', 60)
    browser.click(400, 300)
    browser.wait_for('qvxTest.presented >= 420', 60)
    time.sleep(0.5)
    state, peak = browser.evaluate('[qvxTest.audioState, qvxTest.audioPeakAfterFadeIn]')
    print('offline, %s: the show runs, sound %s, peak %.3f' % (what, state, peak))
    if state != 'running' or peak < 0.01:
        return ['%s: sound %s, peak %.4f' % (what, state, peak)]
    return []


def test_offline(site, capture):
    """Installable; one visit keeps the show, and with the network off and
    the server gone a second visit plays it: the frames and samples of a
    test run equal intro-capture's, a live run is heard. A new release on
    the server: the next visit with a network gets it, and only it, kept
    whole."""
    import make_site
    failures = []
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        native_run(capture, work)
        copy = os.path.join(work, 'site')
        shutil.copytree(site, copy)
        with Browser() as browser:
            with serve(copy) as base:
                browser.open(base + 'index.html')
                browser.wait_for('!document.getElementById("start").hidden', 60)
                errors = browser.call('Page.getInstallabilityErrors')['installabilityErrors']
                manifest = browser.call('Page.getAppManifest')
                print('offline: installability errors %s, manifest errors %s'
                      % (errors, manifest.get('errors')))
                if errors or manifest.get('errors'):
                    failures.append('not installable: %s %s' % (errors, manifest.get('errors')))
                browser.wait_for('navigator.serviceWorker.controller !== null', 60)
                release = make_site.content_hash(os.path.join(copy, 'index.html'))
                browser.wait_for('caches.has("qvx-%s")' % release, 60)
                kept = kept_files(browser)
                print('offline: kept %s' % {name: len(files) for name, files in kept.items()})
                wanted = sorted(['index.html'] + [make_site.hashed(copy, name)
                                                  for name in make_site.OFFLINE])
                if kept != {'qvx-' + release: wanted}:
                    failures.append('kept after one visit: %s' % kept)
            # The server is gone, the browser has no network, and its own
            # cache is emptied: all that is left is what the page kept.
            browser.offline(True)
            browser.call('Network.clearBrowserCache')
            failures += compare_run(browser, base, work)
            failures += offline_start(browser, base, 'second visit')
            browser.offline(False)

            # A new release: a changed style, and so a new page.
            with open(os.path.join(copy, 'page.css'), 'a') as css:
                css.write('#stage { outline: none; }\n')
            template = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web',
                                    'site', 'index.html')
            version = open(os.path.join(copy, 'index.html')).read().split(
                '<meta name="version" content="')[1].split('"')[0]
            make_site.make_page(copy, template, version, '', make_site.text_pages(
                os.path.dirname(capture)))
            make_site.make_worker(copy, os.path.join(os.path.dirname(template), 'sw.js'))
            make_site.compress(copy)
            new_release = make_site.content_hash(os.path.join(copy, 'index.html'))
            css = make_site.hashed(copy, 'page.css')
            port = int(base.rstrip('/').rsplit(':', 1)[1])
            with serve(copy, port=port) as base:
                browser.open(base + 'index.html')
                shown = browser.evaluate('document.querySelector("link[rel=stylesheet]")'
                                         '.getAttribute("href")')
                print('offline: with a network again, the page names %s' % shown)
                if shown != css:
                    failures.append('the visit after a new release has %s, not %s' % (shown, css))
                browser.wait_for('caches.keys().then((k) => k.length === 1 && k[0] === "qvx-%s")'
                                 % new_release, 60)
                kept = kept_files(browser)
                wanted = sorted(['index.html'] + [make_site.hashed(copy, name)
                                                  for name in make_site.OFFLINE])
                if kept != {'qvx-' + new_release: wanted}:
                    failures.append('kept after the new release: %s' % kept)
                print('offline: release %s replaced by %s, %d files kept'
                      % (release, new_release, len(kept.get('qvx-' + new_release, []))))
            browser.offline(True)
            browser.call('Network.clearBrowserCache')
            failures += offline_start(browser, base, 'new release')
            shown = browser.evaluate('document.querySelector("link[rel=stylesheet]")'
                                     '.getAttribute("href")')
            if shown != css:
                failures.append('offline after the new release: %s, not %s' % (shown, css))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


# Stand-ins installed before the page's scripts: a screen wake lock that
# records what the page asks of it (headless Chromium has no screen to keep
# on), and a record of the audio contexts the page makes, so that the test
# can suspend one as a phone call would.
STAND_INS = r"""
window.qvxScreenLocks = [];
window.qvxContexts = [];
(() => {
  const wakeLock = {
    request(type) {
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = () => {
        if (!lock.released) {
          lock.released = true;
          qvxScreenLocks.push('released');
          lock.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      qvxScreenLocks.push('taken');
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', { get: () => wakeLock, configurable: true });
  const Original = AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) { super(...args); qvxContexts.push(this); }
  };
})();
"""
# Frames shown ahead of the sound heard (sample frames played / 735), as
# the page sees it.
SOUND_LEAD = 'qvxTest.presented - audio.played / 735'


def sound_lead(browser):
    """The median of a few readings of SOUND_LEAD."""
    readings = []
    for _ in range(5):
        readings.append(browser.evaluate(SOUND_LEAD))
        time.sleep(0.1)
    return sorted(readings)[2]


def test_interruptions(site):
    """On a phone's screen: the screen is kept on from the tap, let go while
    the page is hidden and kept on again when it is back, let go at the end.
    The sound output suspended from outside the page (a call): the show goes
    on, "tap for sound" appears, a tap brings the sound back in step with
    the picture. A hidden tab still pauses and resumes without it."""
    failures = []
    with serve(site) as base, Browser() as browser:
        browser.emulate_phone()
        browser.before_scripts(STAND_INS)
        browser.open(base + 'index.html')
        browser.wait_for('!document.getElementById("start").hidden', 60)
        if browser.evaluate('qvxScreenLocks.length') != 0:
            failures.append('the screen was kept on before the start')
        browser.tap(195, 300)
        browser.wait_for('qvxTest.presented >= 60', 30)
        browser.wait_for('qvxScreenLocks.length === 1', 10)
        browser.hide(True)
        browser.wait_for('document.hidden && qvxScreenLocks.length === 2', 10)
        browser.hide(False)
        browser.wait_for('!document.hidden && qvxScreenLocks.length === 3', 10)
        browser.wait_for('qvxTest.audioState === "running"', 10)
        locks = browser.evaluate('qvxScreenLocks')
        print('interruptions: screen lock at the start, hidden, shown: %s' % locks)
        if locks != ['taken', 'released', 'taken']:
            failures.append('the screen lock: %s' % locks)
        if not browser.evaluate('document.getElementById("sound").hidden'):
            failures.append('"tap for sound" after a hidden tab')

        browser.wait_for('qvxTest.presented >= 420', 60)
        before = sound_lead(browser)
        browser.evaluate('qvxContexts[0].suspend()')
        browser.wait_for('!document.getElementById("sound").hidden', 10)
        hint = browser.evaluate('document.getElementById("sound").textContent')
        shown = browser.evaluate('qvxTest.presented')
        time.sleep(2)
        went_on = browser.evaluate('qvxTest.presented') - shown
        print('interruptions: output suspended from outside: %r shown, %d frames in 2 s'
              % (hint, went_on))
        if hint != 'tap for sound' or went_on < 60:
            failures.append('sound taken: hint %r, %d frames in 2 s' % (hint, went_on))
        browser.evaluate('qvxTest.audioPeakAfterFadeIn = 0')
        browser.tap(*element_centre(browser, '#sound'))
        browser.wait_for('qvxTest.audioState === "running" && '
                         'document.getElementById("sound").hidden', 10)
        time.sleep(1)
        after = sound_lead(browser)
        peak = browser.evaluate('qvxTest.audioPeakAfterFadeIn')
        print('interruptions: after a tap, peak %.3f; frames shown ahead of the sound %.1f '
              'before, %.1f after' % (peak, before, after))
        if peak < 0.01:
            failures.append('no sound after the tap: peak %.4f' % peak)
        # Out of step by the 2 s without sound would be 120 frames; the
        # look-ahead moves the reading by 6.
        if abs(after - before) > 10:
            failures.append('sound out of step after the tap: %.1f frames, was %.1f'
                            % (after, before))
        if browser.evaluate('qvxTest.done || qvxTest.escapeTakenAt !== null'):
            failures.append('the show stopped')

        browser.key('Escape', 'Escape', 27)
        browser.wait_for('qvxTest.done', 30)
        browser.wait_for('qvxScreenLocks.length === 4', 10)
        locks = browser.evaluate('qvxScreenLocks')
        print('interruptions: at the end: %s' % locks)
        if locks[-1] != 'released':
            failures.append('the screen lock at the end: %s' % locks)
    return failures


def page_rows(capture):
    """The invitation's rows as words: no red marks; a page's heading
    ("- the venue -") without its dashes."""
    out = subprocess.run([capture, '--text'], check=True, capture_output=True, text=True).stdout
    rows = [row.replace('[', '').replace(']', '').strip() for row in out.split('\n') if row.strip()]
    return [row[2:-2] if row.startswith('- ') and row.endswith(' -') else row for row in rows]


def check_manifest(site, tags):
    """The web app manifest the page names and the tags an iPhone reads for
    a home-screen app; the icons at their sizes, the maskable ones opaque to
    their corners with the art inside the middle half."""
    import json
    failures = []
    for name, expected in (('apple-mobile-web-app-capable', 'yes'),
                           ('mobile-web-app-capable', 'yes'),
                           ('apple-mobile-web-app-status-bar-style', 'black-translucent')):
        if tags.meta.get(name) != expected:
            failures.append('meta %s is %r' % (name, tags.meta.get(name)))
    link = next((l['href'] for l in tags.links if l.get('rel') == 'manifest'), '')
    path = os.path.join(site, link.split('?')[0])
    if not link or not os.path.exists(path):
        return failures + ['no manifest: %r' % link]
    manifest = json.load(open(path, encoding='utf-8'))
    for key, expected in (('display', 'fullscreen'), ('display_override', ['fullscreen', 'standalone']),
                          ('orientation', 'landscape'), ('start_url', './'),
                          ('background_color', '#000000'), ('short_name', 'QVX IV')):
        if manifest.get(key) != expected:
            failures.append('manifest %s is %r' % (key, manifest.get(key)))
    if not manifest.get('name') or not manifest.get('description'):
        failures.append('manifest without a name or a description')
    icons = {(icon['sizes'], icon['purpose']): icon['src'] for icon in manifest['icons']}
    print('site: manifest icons %s' % sorted(icons))
    for size in (192, 512):
        for purpose in ('any', 'maskable'):
            src = icons.get(('%dx%d' % (size, size), purpose))
            if src is None:
                failures.append('no %s icon of %d' % (purpose, size))
                continue
            rgba = subprocess.run(['convert', os.path.join(site, src.split('?')[0]), '-depth', '8',
                                   'rgba:-'], check=True, capture_output=True).stdout
            if len(rgba) != size * size * 4:
                failures.append('icon %s is not %d x %d' % (src, size, size))
            elif purpose == 'maskable':
                # Opaque black outside the middle half, the art in it.
                row = size * 4
                band = (size // 4) * row
                outside = rgba[:band] + rgba[len(rgba) - band:] + b''.join(
                    rgba[y * row:y * row + size] + rgba[y * row + 3 * size:(y + 1) * row]
                    for y in range(size // 4, 3 * size // 4))
                middle = rgba[(size // 2 * size + size // 2) * 4:][:4]
                if outside != b'\0\0\0\xff' * (len(outside) // 4) or middle[3] != 255 or \
                        middle[:3] == b'\0\0\0':
                    failures.append('maskable icon %s: not black around, or middle %s' % (src, middle))
    return failures


def test_site(site, capture):
    """What a link preview, a search engine, a screen reader and a page
    without JavaScript see; the server's compression; the messages for a
    page opened as a file and for a damaged program; silent play on a page
    that is not secure."""
    import html.parser
    import urllib.request

    class Tags(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.meta, self.links, self.noscript, self.depth = {}, [], '', 0
            self.article, self.in_article = '', False

        def handle_starttag(self, tag, attrs):
            a = dict(attrs)
            if tag == 'meta':
                self.meta[a.get('name') or a.get('property')] = a.get('content')
            elif tag == 'link':
                self.links.append(a)
            elif tag == 'noscript':
                self.depth += 1
            elif tag == 'article':
                self.in_article = True
            if self.depth:
                self.noscript += '<%s>' % tag

        def handle_endtag(self, tag):
            if tag == 'noscript':
                self.depth -= 1
            elif tag == 'article':
                self.in_article = False

        def handle_data(self, data):
            if self.depth:
                self.noscript += data
            if self.in_article:
                self.article += data

    failures = []
    tags = Tags()
    tags.feed(open(os.path.join(site, 'index.html'), encoding='utf-8').read())
    for name, expected in (('twitter:card', 'summary_large_image'), ('og:type', 'website'),
                           ('og:image:width', '1200'), ('og:image:height', '630')):
        if tags.meta.get(name) != expected:
            failures.append('meta %s is %r' % (name, tags.meta.get(name)))
    for name in ('description', 'og:title', 'og:description', 'og:image', 'twitter:image',
                 'theme-color', 'version'):
        if not tags.meta.get(name):
            failures.append('no meta %s' % name)
    preview = os.path.join(site, (tags.meta.get('og:image') or '').split('?')[0].split('/')[-1])
    size = None
    if os.path.exists(preview):
        header = open(preview, 'rb').read(24)
        size = (int.from_bytes(header[16:20], 'big'), int.from_bytes(header[20:24], 'big'))
    print('site: preview %s, %s; description %r' % (os.path.basename(preview), size,
                                                    tags.meta.get('description')))
    if size != (1200, 630):
        failures.append('the preview picture is %s' % (size,))
    icons = [link['href'].split('?')[0] for link in tags.links if 'icon' in link.get('rel', '')]
    print('site: icons %s' % icons)
    if len(icons) < 2 or not all(os.path.exists(os.path.join(site, i)) for i in icons):
        failures.append('icons: %s' % icons)
    text = ' '.join(tags.article.split())
    missing = [row for row in page_rows(capture) if ' '.join(row.split()) not in text]
    print('site: %d of the invitation\'s rows missing from the page\'s text' % len(missing))
    if missing:
        failures.append('rows missing from the page: %s' % missing[:5])
    if 'JavaScript' not in tags.noscript or '<style>' not in tags.noscript:
        failures.append('the noscript part: %r' % tags.noscript)
    failures += check_manifest(site, tags)

    with serve(site) as base:
        for accept, encoding in (('br, gzip', 'br'), ('gzip', 'gzip'), ('', None)):
            for name, kind in (('index.html', 'text/html'), ('qvx.wasm', 'application/wasm'),
                               ('data.qvx', 'application/octet-stream')):
                request = urllib.request.Request(base + name + '?h=1',
                                                 headers={'Accept-Encoding': accept})
                with urllib.request.urlopen(request) as response:
                    got = (response.headers.get('Content-Encoding'),
                           response.headers.get('Content-Type', '').split(';')[0],
                           response.headers.get('Cache-Control'))
                if got[:2] != (encoding, kind) or 'max-age' not in (got[2] or ''):
                    failures.append('%s with Accept-Encoding %r: %s' % (name, accept, got))
        print('site: served with br, gzip and plain as asked')
        with Browser() as browser:
            browser.call('Emulation.setScriptExecutionDisabled', value=True)
            browser.open(base + 'index.html', script=False)
            shown = browser.evaluate(
                '[document.getElementById("invitation").getBoundingClientRect().height,'
                ' document.getElementById("title").getBoundingClientRect().width,'
                ' document.getElementById("invitation").innerText.includes("opening hours")]')
            print('site: without JavaScript, text %d px high, title %d px wide' % tuple(shown[:2]))
            if shown[0] < 300 or shown[1] < 300 or not shown[2]:
                failures.append('without JavaScript: %s' % shown)
        with Browser() as browser:
            browser.open('file://%s/index.html' % site)
            browser.wait_for('qvxTest.message !== null', 10)
            message = browser.evaluate('qvxTest.message')
            print('site: opened as a file: %r' % message)
            if 'web server' not in message or 'build.sh serve' not in message:
                failures.append('opened as a file: %r' % message)
        # A name that is not localhost: not a secure page, so no sound output.
        port = base.rsplit(':', 1)[1]
        with Browser('--host-resolver-rules=MAP qvx.example 127.0.0.1') as browser:
            browser.open('http://qvx.example:%s' % port)
            browser.wait_for('!document.getElementById("start").hidden', 60)
            browser.click(400, 300)
            browser.wait_for('qvxTest.presented >= 60', 30)
            note = browser.evaluate('document.getElementById("note").textContent')
            print('site: on a page that is not secure: %r, the show runs' % note)
            if 'https' not in note:
                failures.append('not secure: the note says %r' % note)
    return failures


def test_damaged(site):
    data = open(os.path.join(site, 'data.qvx'), 'rb').read()
    cases = [
        # name, data file (None: missing), message
        ('missing', None, DATA_MESSAGE),
        ('short', data[:-1], DATA_MESSAGE),
        ('zeros', bytes(len(data)), MODULE_MESSAGE),
        ('random', random.Random(10).randbytes(len(data)), MODULE_MESSAGE),
    ]
    program = open(os.path.join(site, 'qvx.wasm'), 'rb').read()
    program_cases = [
        # name, program (None: missing)
        ('no program', None),
        ('cut program', program[:len(program) // 2]),
    ]
    failures = []
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        # The site's own files, its folders (the notices) left out.
        for name in os.listdir(site):
            path = os.path.join(site, name)
            if name != 'data.qvx' and os.path.isfile(path):
                shutil.copy(path, work)
        with serve(work) as base, Browser() as browser:
            # Every case fetches its files anew: the program's name stays.
            browser.call('Network.enable')
            browser.call('Network.setCacheDisabled', cacheDisabled=True)
            for name, content, expected in cases:
                # A file of its own for each case: nothing comes from the cache.
                if content is not None:
                    open(os.path.join(work, name + '.qvx'), 'wb').write(content)
                browser.open(base + 'index.html?data=%s.qvx' % name)
                # The program reads the data file once the show is asked for.
                browser.wait_for('!document.getElementById("start").hidden', 60)
                browser.click(400, 300)
                browser.wait_for('qvxTest.message !== null', 60)
                shown = browser.evaluate(
                    '[document.getElementById("message").hidden, '
                    'document.getElementById("message").textContent]')
                print('damaged, %s: %r (hidden: %s)' % (name, shown[1], shown[0]))
                if shown != [False, expected]:
                    failures.append('%s: the page shows %r, not %r' % (name, shown, expected))
        for name, content in program_cases:
            for suffix in ('', '.gz', '.br'):
                if os.path.exists(os.path.join(work, 'qvx.wasm' + suffix)):
                    os.remove(os.path.join(work, 'qvx.wasm' + suffix))
            if content is not None:
                open(os.path.join(work, 'qvx.wasm'), 'wb').write(content)
            # A fresh browser: the program's hashed name may be kept a year.
            with serve(work) as base, Browser() as browser:
                browser.open(base + 'index.html')
                browser.wait_for('qvxTest.message !== null', 60)
                shown = browser.evaluate('document.getElementById("message").textContent')
            print('damaged, %s: %r' % (name, shown))
            if 'incomplete or damaged' not in shown:
                failures.append('%s: the page shows %r' % (name, shown))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def phone_rates(base, cpu):
    """On a phone's screen at a CPU throttling: frames a second over 5 s of
    the main loop and a live frame's work."""
    with Browser() as browser:
        browser.emulate_phone()
        browser.throttle(cpu=cpu)
        browser.open(base + 'index.html')
        browser.wait_for('!document.getElementById("start").hidden', 120)
        browser.tap(195, 300)
        browser.wait_for('qvxTest.presented >= 400', 120)
        # The browser's own animation frames that found a new picture on the
        # canvas: what the visitor sees, beside what the show presented.
        browser.evaluate('window.fresh = 0; let seen = -1; (function tick() {'
                         ' if (qvxTest.presented !== seen) { fresh += 1; seen = qvxTest.presented; }'
                         ' requestAnimationFrame(tick); })(); 0')
        sample = '[qvxTest.presented, performance.now(), qvxTest.busyMs, qvxTest.busyFrames, fresh]'
        n0, t0, b0, f0, p0 = browser.evaluate(sample)
        time.sleep(5)
        n1, t1, b1, f1, p1 = browser.evaluate(sample)
        return ((n1 - n0) * 1000 / (t1 - t0), (p1 - p0) * 1000 / (t1 - t0),
                (b1 - b0) / max(1, f1 - f0))


def slow_start(base):
    """At 1.6 Mbit/s: the first paint, "tap to start", and the bytes on the wire."""
    with Browser() as browser:
        browser.emulate_phone()
        browser.call('Page.navigate', url=base + 'index.html')
        browser.wait_for('typeof qvxTest === "object" && qvxTest.startNoticeMs !== null', 120)
        return browser.evaluate(
            '[performance.getEntriesByName("first-contentful-paint")[0].startTime,'
            ' qvxTest.startNoticeMs]')


LIGHTHOUSE_CATEGORIES = ('performance', 'accessibility', 'best-practices', 'seo')
# The least each profile must score, per category.
LIGHTHOUSE_LEAST = {
    'mobile': {'performance': 0.90, 'accessibility': 1, 'best-practices': 1, 'seo': 1},
    'desktop': {'performance': 0.95, 'accessibility': 1, 'best-practices': 1, 'seo': 1},
}


def test_lighthouse(site, tool_dir, report_dir):
    """Lighthouse on the served site, mobile and desktop profiles; its JSON
    reports go into report_dir."""
    import json
    lighthouse = os.path.join(tool_dir, 'node_modules', '.bin', 'lighthouse')
    if not os.path.exists(lighthouse):
        print('skipped: no Lighthouse in %s (tools/ci/lighthouse.sh installs it)' % tool_dir)
        sys.exit(SKIPPED)
    os.makedirs(report_dir, exist_ok=True)
    failures = []
    with serve(site) as base:
        for profile, options in (('mobile', []), ('desktop', ['--preset=desktop'])):
            report = os.path.join(report_dir, 'lighthouse-%s.json' % profile)
            # A busy machine only makes the timings worse: a run that falls
            # short is made again, three times at most, and the best kept.
            best = None
            for attempt in range(3):
                result = lighthouse_run(lighthouse, base, options)
                shortfall = [(category, least) for category, least in LIGHTHOUSE_LEAST[profile].items()
                             if (result['categories'][category]['score'] or 0) < least]
                total = sum(result['categories'][c]['score'] or 0 for c in LIGHTHOUSE_CATEGORIES)
                print('lighthouse, %s, run %d: %s' % (profile, attempt + 1, ', '.join(
                    '%s %.2f' % (c, result['categories'][c]['score'] or 0)
                    for c in LIGHTHOUSE_CATEGORIES)))
                if best is None or total > best[0]:
                    best = (total, result, shortfall)
                if not shortfall:
                    break
            _, result, shortfall = best
            json.dump(result, open(report, 'w'))
            for audit in result['audits'].values():
                if audit.get('score') is not None and audit['score'] < 1 and \
                        audit.get('scoreDisplayMode') in ('binary', 'numeric', 'metricSavings'):
                    print('  %s: %s %s' % (audit['id'], audit['score'], audit.get('displayValue', '')))
            for category, least in shortfall:
                failures.append('%s %s: %.2f, at least %.2f wanted'
                                % (profile, category, result['categories'][category]['score'] or 0,
                                   least))
    return failures


def lighthouse_run(lighthouse, base, options):
    import json
    work = tempfile.mkdtemp(prefix='qvx-lighthouse-')
    try:
        report = os.path.join(work, 'report.json')
        subprocess.run(
            [lighthouse, base + 'index.html', '--output=json', '--output-path=' + report,
             '--quiet', '--only-categories=' + ','.join(LIGHTHOUSE_CATEGORIES),
             '--chrome-flags=--headless=new --no-sandbox --disable-gpu --user-data-dir='
             + os.path.join(work, 'profile'), *options],
            check=True, timeout=240, env={**os.environ, 'CHROME_PATH': shutil.which('chromium')})
        return json.load(open(report))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def bench(site, capture):
    """Best of three: the first frame after the page is asked for; main-loop
    frames (1000 to 4000) in the browser and natively; the site's size. On a
    phone's screen: frames a second and a frame's work at CPU throttling 1x,
    4x and 6x; at 1.6 Mbit/s the first paint, "tap to start" and the bytes
    on the wire."""
    first, last = 1000, 4000
    with serve(site) as base:
        for cpu in (1, 4, 6):
            rate, painted, work = phone_rates(base, cpu)
            print('phone, CPU throttled %dx: %.2f frames a second (%.2f painted with a new '
                  'picture), a live frame\'s work %.2f ms' % (cpu, rate, painted, work))
    with serve(site, kbit=1600, latency_ms=150) as base:
        paint, ready = slow_start(base)
    print('phone at 1.6 Mbit/s: first paint %.0f ms, "tap to start" at %.0f ms, '
          '%d bytes on the wire' % (paint, ready, serve.sent_bytes))
    with serve(site) as base, Browser() as browser:
        first_frame = []
        for _ in range(3):
            browser.open(base + 'index.html?capture=1&frames=1&last=1')
            browser.wait_for('qvxTest.done', 60)
            first_frame.append(browser.evaluate('qvxTest.firstFrameMs'))
        print('first frame: %.0f ms after the page was asked for (runs: %s)'
              % (min(first_frame), ', '.join('%.0f' % t for t in first_frame)))
        # A live show's whole work a frame (driver, conversion, canvas),
        # over main-loop frames 400 to 1000.
        browser.open(base + 'index.html')
        browser.wait_for('!document.getElementById("start").hidden', 60)
        browser.click(400, 300)
        browser.wait_for('qvxTest.presented >= 400', 60)
        busy0 = browser.evaluate('[qvxTest.busyMs, qvxTest.busyFrames]')
        browser.wait_for('qvxTest.presented >= 1000', 60)
        busy1 = browser.evaluate('[qvxTest.busyMs, qvxTest.busyFrames]')
        print('live frame in Chromium: %.3f ms of work'
              % ((busy1[0] - busy0[0]) / (busy1[1] - busy0[1])))
        wasm = []
        for _ in range(3):
            page_run(browser, base, 'frames=%d&last=%d' % (first, last))
            wasm.append(browser.evaluate('qvxTest.endMs - qvxTest.firstFrameMs') / (last - first))
    native = []
    for _ in range(3):
        times = []
        for n in (first, last):
            start = time.perf_counter()
            run_capture(capture, '.', '--last', str(n))
            times.append(time.perf_counter() - start)
        native.append((times[1] - times[0]) * 1000 / (last - first))
    print('frame cost, frames %d-%d: wasm %.3f ms, native %.3f ms (%.1f x)'
          % (first, last, min(wasm), min(native), min(wasm) / min(native)))
    total = [0, 0, 0]
    for name in sorted(os.listdir(site)):
        if name.endswith(('.gz', '.br')) or os.path.isdir(os.path.join(site, name)):
            continue
        sizes = [os.path.getsize(os.path.join(site, name + suffix))
                 if os.path.exists(os.path.join(site, name + suffix)) else None
                 for suffix in ('', '.gz', '.br')]
        print('%-18s %9d bytes, gzip %9s, brotli %9s' % (name, *sizes))
        for i, size in enumerate(sizes):
            total[i] += size if size is not None else sizes[0]
    print('%-18s %9d bytes, gzip %9d, brotli %9d' % ('site', *total))
    return []


def main():
    global Browser, serve
    mode, site = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.path.exists(os.path.join(site, 'qvx.wasm')):
        print('skipped: no site in %s (./build.sh web makes it)' % site)
        sys.exit(SKIPPED)
    try:
        from browser import Browser, serve
    except ImportError as error:
        print('skipped: %s (./build.sh web installs python3-websocket)' % error)
        sys.exit(SKIPPED)
    if shutil.which('chromium') is None:
        print('skipped: no chromium (./build.sh web installs it)')
        sys.exit(SKIPPED)
    capture = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 and mode != 'lighthouse' else None
    if mode == 'capture':
        failures = test_capture(site, capture)
    elif mode == 'live':
        failures = test_live(site, capture)
    elif mode == 'damaged':
        failures = test_damaged(site)
    elif mode == 'phone':
        failures = test_phone(site, capture)
    elif mode == 'loading':
        failures = test_loading(site)
    elif mode == 'site':
        failures = test_site(site, capture)
    elif mode == 'offline':
        failures = test_offline(site, capture)
    elif mode == 'interruptions':
        failures = test_interruptions(site)
    elif mode == 'lighthouse':
        failures = test_lighthouse(site, sys.argv[3], os.environ.get('QVX_LOG_DIR') or sys.argv[4])
    elif mode == 'bench':
        failures = bench(site, capture)
    else:
        sys.exit(__doc__)
    for failure in failures:
        print('FAIL:', failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
