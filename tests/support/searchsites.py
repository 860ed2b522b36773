#!/usr/bin/python3
# An HTTP proxy for the search tests that serves fixture pages in place of the web. It answers absolute
# request lines ("GET http://host[:port]/path?query HTTP/1.0") from ROOT/<host>/<key>, where key is the path
# and query with every character outside [A-Za-z0-9.-] turned into "_" ("/" alone gives "_"). A file
# <key>.redirect holds a Location for a 302 answer; a file <key>.login makes the page answer 401 asking for
# a login (its text is the page served with it); a missing file gets 404. Every request is appended to
# LOG as "host key" lines. Prints the port on stdout once it listens.
import http.server
import os
import re
import socketserver
import sys
import threading
import urllib.parse

root, log_path = sys.argv[1], sys.argv[2]
log_lock = threading.Lock()


def key_of(path_and_query):
    return re.sub(r'[^A-Za-z0-9.\-]', '_', path_and_query) or '_'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'

    def log_message(self, fmt, *args):
        pass

    def answer(self, body_wanted):
        target = urllib.parse.urlsplit(self.path)
        host = (target.hostname or '').lower()
        path = target.path or '/'
        if target.query:
            path += '?' + target.query
        key = key_of(path)
        with log_lock, open(log_path, 'a') as log:
            log.write('%s %s\n' % (host, key))
        base = os.path.join(root, host, key)
        if os.path.isfile(base + '.redirect'):
            with open(base + '.redirect') as f:
                location = f.read().strip()
            self.send_response(302)
            self.send_header('Location', location)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if os.path.isfile(base + '.login'):
            with open(base + '.login', 'rb') as f:
                self.page(401, f.read(), body_wanted, [('WWW-Authenticate', 'Basic realm="fixture"')])
            return
        if not host or not os.path.isfile(base):
            self.page(404, b'<html><body>Not here</body></html>', body_wanted)
            return
        with open(base, 'rb') as f:
            # Files (a path with an extension other than a page's) are sent as such; pages as HTML.
            ext = os.path.splitext(target.path)[1].lower()
            binary = ext not in ('', '.html', '.htm', '.php', '.asp')
            self.page(200, f.read(), body_wanted, content_type='application/octet-stream' if binary else 'text/html')

    def page(self, code, body, body_wanted, headers=(), content_type='text/html'):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if body_wanted:
            self.wfile.write(body)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
