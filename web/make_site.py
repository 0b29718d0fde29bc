"""Finishes the site once the program is built: the pictures the page shows
before its script runs and in link previews, the icons, the web app
manifest, the page itself with the invitation as text, the service worker
that keeps the show for offline visits, and a gzip and a brotli copy beside
each file that compresses.

  make_site.py SITE NATIVE TEMPLATE VERSION [URL]

SITE is the site folder (qvx.js, qvx.wasm, data.qvx and the page's own files
are in it already), NATIVE the native build folder (its data.qvx,
intro-capture and make-data), TEMPLATE the page (web/site/index.html),
VERSION the project's version and URL the page's public address, if known
(link previews need absolute addresses). The service worker's template,
sw.js, is beside TEMPLATE.

Everything comes from the show itself: the pictures are frames of
intro-capture run on data.qvx, the words are intro-capture's --text, the
icons make-data's icon art."""
import gzip
import hashlib
import html
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

TITLE_FRAME = 256    # the fade-in's last frame: the whole title picture
PREVIEW_FRAME = 550  # the first text page, whole, in the running scene
ICON_SIZES = (32, 180, 192, 512)
# For home screens that cut icons to their own shape.
MASKABLE_SIZES = (192, 512)
NAME = 'QVX IV Invitation'
SHORT_NAME = 'QVX IV'
COLOUR = '#000000'  # the show's surround, and the colour it fades from and to
PAGE_ROWS = 14
# The loading picture must arrive in well under a second on a slow mobile
# network: lossy, about 26 KB.
TITLE_QUALITY = 75
COMPRESSED = ('.html', '.js', '.css', '.wasm', '.qvx', '.svg', '.txt', '.webmanifest')
# What a visit offline needs, kept by the service worker: the page (always),
# its script, style and loading picture, the program, the data file, the
# loader and the audio worklet; the manifest and its icons for the home
# screen's copy.
OFFLINE = ('qvx.js', 'qvx.wasm', 'data.qvx', 'page.js', 'page.css', 'loader.js', 'audio_worklet.js',
           'title.webp', 'manifest.webmanifest') + \
    tuple('icon-%d.png' % size for size in ICON_SIZES) + \
    tuple('icon-maskable-%d.png' % size for size in MASKABLE_SIZES)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, **options).stdout


def make_pictures(site, native, work):
    capture = os.path.join(native, 'intro-capture')
    run(capture, '--frames', '%d,%d' % (TITLE_FRAME, PREVIEW_FRAME), '--out', work, '--quiet',
        cwd=native)
    frame = os.path.join(work, 'frame-%06d.png')
    run('convert', frame % TITLE_FRAME, '-strip', '-quality', str(TITLE_QUALITY),
        '-define', 'webp:method=6', os.path.join(site, 'title.webp'))
    # 1200 x 630: the frame at 630 rows, each pixel a block (never smoothed),
    # centred on black.
    run('convert', frame % PREVIEW_FRAME, '-filter', 'point', '-resize', '840x630',
        '-background', 'black', '-gravity', 'center', '-extent', '1200x630', '-strip',
        '-define', 'png:exclude-chunks=date,time', os.path.join(site, 'preview.png'))
    run(os.path.join(native, 'make-data'), '--icons', work, *map(str, ICON_SIZES))
    run(os.path.join(native, 'make-data'), '--maskable-icons', work, *map(str, MASKABLE_SIZES))
    for size in ICON_SIZES:
        os.replace(os.path.join(work, '%dx%d' % (size, size), 'apps', 'qvx-iv.png'),
                   os.path.join(site, 'icon-%d.png' % size))
    for size in MASKABLE_SIZES:
        os.replace(os.path.join(work, '%dx%d' % (size, size), 'apps', 'qvx-iv-maskable.png'),
                   os.path.join(site, 'icon-maskable-%d.png' % size))


def text_pages(native):
    """The invitation's pages: lists of rows, trailing blanks removed."""
    rows = run(os.path.join(native, 'intro-capture'), '--text').decode().split('\n')[:-1]
    return [[row.rstrip() for row in rows[i:i + PAGE_ROWS]] for i in range(0, len(rows), PAGE_ROWS)]


def paragraphs(page):
    """A page's rows in runs between blank rows."""
    runs, current = [], []
    for row in page + ['']:
        if row.strip():
            current.append(row.strip())
        elif current:
            runs.append(current)
            current = []
    return runs


def marked(row):
    """A row as HTML: the words the intro draws in red are emphasised."""
    return re.sub(r'\[([^\]]*)\]', r'<strong>\1</strong>', html.escape(row, quote=False))


def plain(row):
    return row.replace('[', '').replace(']', '')


def invitation_html(pages):
    """Each page a section; a row "- name -" alone at its top is its heading.
    Rows keep their breaks (the timetable's columns too)."""
    parts = []
    for page in pages:
        runs = paragraphs(page)
        if not runs:
            continue
        out = ['<section>']
        heading = re.fullmatch(r'- (.+) -', runs[0][0])
        if heading and len(runs[0]) == 1:
            out.append('<h2>%s</h2>' % html.escape(heading.group(1)))
            runs = runs[1:]
        for rows in runs:
            out.append('<p>%s</p>' % '<br>'.join(marked(row) for row in rows))
        out.append('</section>')
        parts.append('\n'.join(out))
    return '\n'.join(parts)


def description(pages):
    """The first page but its last lines (how to end the intro), as one
    sentence."""
    words = ' '.join(' '.join(plain(row) for row in rows) for rows in paragraphs(pages[0])[:-1])
    words = re.sub(r' +', ' ', words)
    return words[:1].upper() + words[1:]


def content_hash(path):
    return hashlib.sha256(open(path, 'rb').read()).hexdigest()[:12]


def hashed(site, name):
    return '%s?h=%s' % (name, content_hash(os.path.join(site, name)))


def make_manifest(site, pages):
    """The web app manifest: what a phone needs to keep the page on its home
    screen as an app of its own, full screen (standalone where a browser has
    no full-screen apps), turned to landscape."""
    icons = [{'src': hashed(site, 'icon-%d.png' % size), 'sizes': '%dx%d' % (size, size),
              'type': 'image/png', 'purpose': 'any'} for size in ICON_SIZES if size >= 192]
    icons += [{'src': hashed(site, 'icon-maskable-%d.png' % size), 'sizes': '%dx%d' % (size, size),
               'type': 'image/png', 'purpose': 'maskable'} for size in MASKABLE_SIZES]
    manifest = {
        'id': './',
        'name': NAME,
        'short_name': SHORT_NAME,
        'description': description(pages),
        'lang': 'en',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'display_override': ['fullscreen', 'standalone'],
        'orientation': 'landscape',
        'background_color': COLOUR,
        'theme_color': COLOUR,
        'icons': icons,
    }
    with open(os.path.join(site, 'manifest.webmanifest'), 'w', encoding='utf-8') as out:
        json.dump(manifest, out, indent=1, ensure_ascii=False)
        out.write('\n')


def make_worker(site, template):
    """The service worker from its template: the release is the page's hash
    (the page names every other file by its content's hash), the files are
    those names."""
    text = open(template, encoding='utf-8').read()
    text = text.replace("'{{release}}'", json.dumps(content_hash(os.path.join(site, 'index.html'))))
    text = text.replace('{{files}}', json.dumps([hashed(site, name) for name in OFFLINE], indent=1))
    with open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8') as out:
        out.write(text)


def make_page(site, template, version, url, pages):
    text = open(template, encoding='utf-8').read()
    values = {
        'version': version,
        'description': html.escape(description(pages)),
        'preview_alt': 'The invitation intro running, with its first page of text',
        'invitation': invitation_html(pages),
        'canonical': '<link rel="canonical" href="%s">\n<meta property="og:url" content="%s">\n'
                     % (html.escape(url), html.escape(url)) if url else '',
    }
    # Each file the page names carries its content's hash, so that a cache
    # may keep it for long and a new build is never mixed with an old one.
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path) and not name.endswith(('.gz', '.br')) and \
                name not in ('index.html', 'sw.js'):
            values[name] = '%s?h=%s' % (name, content_hash(path))
            values[name + ':bytes'] = str(os.path.getsize(path))
    values['download_bytes'] = str(int(values['qvx.wasm:bytes']) + int(values['data.qvx:bytes']))
    preview = values['preview.png']
    values['preview'] = html.escape(urllib.parse.urljoin(url, preview) if url else preview)

    def fill(match):
        if match.group(1) not in values:
            sys.exit('make_site.py: the page names %s, which the site does not have' % match.group(1))
        return values[match.group(1)]

    page = re.sub(r'\{\{([^}]+)\}\}', fill, text)
    with open(os.path.join(site, 'index.html'), 'w', encoding='utf-8') as out:
        out.write(page)


def compress(site):
    """name.gz and name.br beside each file that gets smaller by a tenth at
    least; copies that are no longer wanted go."""
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith(('.gz', '.br')) or not os.path.isfile(path):
            continue
        raw = open(path, 'rb').read()
        wanted = name.endswith(COMPRESSED)
        for suffix, make in (('.gz', lambda: gzip.compress(raw, 9, mtime=0)),
                             ('.br', lambda: run('brotli', '-c', '-q', '11', path))):
            copy = path + suffix
            fresh = os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(path)
            if wanted and fresh:
                continue
            packed = make() if wanted else None
            if packed is not None and len(packed) <= len(raw) * 0.9:
                with open(copy, 'wb') as out:
                    out.write(packed)
            elif os.path.exists(copy):
                os.remove(copy)


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    site, native, template = map(os.path.abspath, sys.argv[1:4])
    version = sys.argv[4]
    url = sys.argv[5] if len(sys.argv) == 6 else ''
    if url and not url.endswith('/') and not url.endswith('.html'):
        url += '/'
    with tempfile.TemporaryDirectory(prefix='qvx-site-') as work:
        make_pictures(site, native, work)
    pages = text_pages(native)
    make_manifest(site, pages)
    make_page(site, template, version, url, pages)
    make_worker(site, os.path.join(os.path.dirname(template), 'sw.js'))
    compress(site)


if __name__ == '__main__':
    main()
