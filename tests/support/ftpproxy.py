#!/usr/bin/python3
"""A small HTTP/1.0 proxy of the tests' own that serves ftp:// URLs: the request line carries the absolute
ftp URL, the file is fetched over FTP (urllib) and answered with Content-Length, and with 206 and
Content-Range for a Range request. Every request line received is appended to the log file named by the
first argument. Prints its port on stdout, then serves until killed."""
import http.server
import sys
import threading
import urllib.request

log_path = sys.argv[1]
log_lock = threading.Lock()
cache = {}
cache_lock = threading.Lock()


def fetch(url):
    with cache_lock:
        if url in cache:
            return cache[url]
    with urllib.request.urlopen(url, timeout=30) as reply:
        data = reply.read()
    with cache_lock:
        cache[url] = data
    return data


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, head):
        with log_lock:
            with open(log_path, "a") as f:
                f.write(self.requestline + "\n")
        if not self.path.lower().startswith("ftp://"):
            self.send_error(502, "only ftp URLs")
            return
        try:
            data = fetch(self.path)
        except Exception as e:  # noqa: BLE001 - any fetch failure is a 404 for the client
            self.send_error(404, str(e)[:100])
            return
        first, last, status = 0, len(data) - 1, 200
        rng = self.headers.get("Range", "")
        if rng.startswith("bytes="):
            a, _, b = rng[6:].partition("-")
            first = int(a)
            last = min(int(b), len(data) - 1) if b else len(data) - 1
            status = 206
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(last - first + 1))
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(data)))
        self.end_headers()
        if not head:
            self.wfile.write(data[first:last + 1])

    def do_HEAD(self):
        self.answer(True)

    def do_GET(self):
        self.answer(False)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
