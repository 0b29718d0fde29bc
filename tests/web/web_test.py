"""The page in headless Chromium against the native programs.

  web_test.py capture SITE CAPTURE   frames and samples of a test run equal
                                     intro-capture's, pixel for pixel and
                                     sample for sample
  web_test.py live SITE CAPTURE      a real run: click to start, 60 frames a
                                     second, sound, Escape, the closing picture
  web_test.py damaged SITE           bad data files: the message on the page
  web_test.py bench SITE CAPTURE     figures: first frame, frame cost, sizes

SITE is the built site folder, CAPTURE the native intro-capture (run in the
folder of its data.qvx)."""
import base64
import gzip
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


def test_capture(site, capture):
    work = tempfile.mkdtemp(prefix='qvx-web-')
    failures = []
    try:
        wav = os.path.join(work, 'show.wav')
        run_capture(capture, work, '--frames', FRAMES, '--out', work,
                    '--escape-at', str(ESCAPE_AT), '--wav', wav)
        with serve(site) as base, Browser() as browser:
            page_run(browser, base, 'frames=%s&escape-at=%d&audio=1' % (FRAMES, ESCAPE_AT))
            for n in frame_numbers(FRAMES):
                rgba = base64.b64decode(browser.evaluate('qvxTest.frameBase64(%d)' % n))
                native = native_rgb(os.path.join(work, 'frame-%06d.png' % n))
                diff = differing_pixels(rgb_of(rgba), native)
                print('frame %5d: %d differing pixels' % (n, diff))
                if diff:
                    failures.append('frame %d: %d pixels differ' % (n, diff))
            samples = base64.b64decode(browser.evaluate('qvxTest.samplesBase64()'))
            native_samples = open(wav, 'rb').read()[44:]
            print('samples: page %d bytes, native %d bytes' % (len(samples), len(native_samples)))
            if samples != native_samples:
                first = next((i for i in range(min(len(samples), len(native_samples)))
                              if samples[i] != native_samples[i]), None)
                failures.append('samples differ (sizes %d, %d; first at byte %s)'
                                % (len(samples), len(native_samples), first))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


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


def test_damaged(site):
    data = open(os.path.join(site, 'data.qvx'), 'rb').read()
    cases = [
        # name, data file (None: missing), message
        ('missing', None, DATA_MESSAGE),
        ('short', data[:-1], DATA_MESSAGE),
        ('zeros', bytes(len(data)), MODULE_MESSAGE),
        ('random', random.Random(10).randbytes(len(data)), MODULE_MESSAGE),
    ]
    failures = []
    work = tempfile.mkdtemp(prefix='qvx-web-')
    try:
        for name in os.listdir(site):
            if name != 'data.qvx':
                shutil.copy(os.path.join(site, name), work)
        with serve(work) as base, Browser() as browser:
            for name, content, expected in cases:
                # A file of its own for each case: nothing comes from the cache.
                if content is not None:
                    open(os.path.join(work, name + '.qvx'), 'wb').write(content)
                browser.open(base + 'index.html?data=%s.qvx' % name)
                browser.wait_for('qvxTest.message !== null', 60)
                shown = browser.evaluate(
                    '[document.getElementById("message").hidden, '
                    'document.getElementById("message").textContent]')
                print('damaged, %s: %r (hidden: %s)' % (name, shown[1], shown[0]))
                if shown != [False, expected]:
                    failures.append('%s: the page shows %r, not %r' % (name, shown, expected))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def bench(site, capture):
    """Best of three: the first frame after the page is asked for; main-loop
    frames (1000 to 4000) in the browser and natively; the site's size."""
    first, last = 1000, 4000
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
    total = 0
    for name in sorted(os.listdir(site)):
        raw = open(os.path.join(site, name), 'rb').read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        print('%-18s %9d bytes, gzipped %9d' % (name, len(raw), packed))
    print('%-18s %9s        gzipped %9d' % ('site', '', total))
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
    capture = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    if mode == 'capture':
        failures = test_capture(site, capture)
    elif mode == 'live':
        failures = test_live(site, capture)
    elif mode == 'damaged':
        failures = test_damaged(site)
    elif mode == 'bench':
        failures = bench(site, capture)
    else:
        sys.exit(__doc__)
    for failure in failures:
        print('FAIL:', failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
