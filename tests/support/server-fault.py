#!/usr/bin/python3
"""A small HTTP/1.0 server of the tests' own, for replies that nginx will not give.

Every reply is chosen by the request path and its query; the body of a data file is a fixed pattern that
the tests compute themselves (byte i of a file is fault_byte(i), see pattern_byte below).

  /data/SIZE           SIZE bytes of the pattern, with Range (206 and Content-Range), Content-Length
  query options (combinable):
    close=N            close the connection after N body bytes of this reply
    stall=N            after N body bytes send nothing more and keep the connection open (up to 60 s)
    limit=N            answer 503 while more than N connections for this path are open
    split=1            send the header in two writes, 200 ms apart, cut in the middle of a line
    splitblank=1       send the header in two writes cut between the CR LF pairs of its blank line
    nostatus=1         no status line: the header lines come first
    nolength=1         no Content-Length (the end of the body is the close)
    disp=NAME          Content-Disposition: attachment; filename="NAME"
    norange=1          ignore Range: always 200 with the whole file
    badrange=1         a 206 whose Content-Range starts 10 bytes after the asked start (body from there)
    length=N           announce Content-Length N whatever is sent
    type=TEXT          Content-Type (default application/octet-stream)
    slow=MS            send the body in 16 KB pieces with MS milliseconds between them
    bigheader=N        add N bytes of extra header lines
    closenow=1         close the connection without any reply
    reset=N            after N body bytes reset the connection (SO_LINGER 0 close: RST, no FIN)
    changeto=N         the file changed on the server: the first request for this URL gets SIZE bytes,
                       every later one N bytes (the same pattern)
  /page/meta?to=URL    an HTML page with a meta refresh to URL
  /page/link?to=URL    an HTML page with one link to URL
  /page/plain          an HTML page with no link at all
  /pagemeta/SIZE/NAME  an HTML page with a meta refresh to /data/SIZE (NAME makes the URL look like a file)
  /pagelink/SIZE/NAME  an HTML page with a link to /data/SIZE
  /pageplain/NAME      an HTML page with no link
  /redirect?to=URL&code=N   a redirect (default 302) to URL; without "to" there is no Location header
  /count               text: the number of requests served so far, then resets the count
  /log                 text: the request lines and headers received so far, one request per block
"""
import socket
import struct
import sys
import threading
import time
import urllib.parse

PATTERN_MOD = 251


def pattern_byte(i):
    return (i * 7 + (i // 251)) % PATTERN_MOD


def pattern(start, length):
    return bytes(pattern_byte(i) for i in range(start, start + length))


lock = threading.Lock()
open_by_path = {}
requests_by_url = {}
served = [0]
request_log = []


def parse_request(conn):
    data = b""
    conn.settimeout(30)
    while b"\r\n\r\n" not in data and b"\n\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        data += chunk
        if len(data) > 65536:
            return None
    head = data.split(b"\r\n\r\n")[0].split(b"\n\n")[0].decode("latin-1")
    lines = head.replace("\r", "").split("\n")
    parts = lines[0].split()
    if len(parts) < 2:
        return None
    headers = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            headers[k.strip().lower()] = v.strip()
    return parts[0], parts[1], headers, head


def send_all(conn, data):
    try:
        conn.sendall(data)
        return True
    except OSError:
        return False


def reply_simple(conn, code, reason, body=b"", ctype="text/html", extra=""):
    head = "HTTP/1.0 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n%s\r\n" % (
        code, reason, ctype, len(body), extra)
    send_all(conn, head.encode("latin-1") + body)


def serve_data(conn, path, q, headers, target):
    try:
        size = int(path[len("/data/"):])
    except ValueError:
        reply_simple(conn, 404, "Not Found")
        return
    opt = lambda name, default=None: q.get(name, [default])[0]
    if opt("changeto") is not None:
        with lock:
            seen = requests_by_url.get(target, 0)
            requests_by_url[target] = seen + 1
        if seen > 0:
            size = int(opt("changeto"))
    limit = opt("limit")
    key = path
    with lock:
        open_by_path[key] = open_by_path.get(key, 0) + 1
        count = open_by_path[key]
    try:
        if opt("closenow"):
            return
        if limit is not None and count > int(limit):
            reply_simple(conn, 503, "Service Unavailable", b"busy")
            return
        start, end, code = 0, size - 1, 200
        rng = headers.get("range")
        if rng and rng.startswith("bytes=") and not opt("norange") and size > 0:
            a, _, b = rng[6:].partition("-")
            try:
                start = int(a)
                end = int(b) if b else size - 1
            except ValueError:
                start, end = 0, size - 1
            end = min(end, size - 1)
            if start > end:
                reply_simple(conn, 416, "Range Not Satisfiable")
                return
            code = 206
        body_start = start
        if code == 206 and opt("badrange"):
            body_start = min(start + 10, end)
        length = end - body_start + 1 if size > 0 else 0
        lines = []
        if not opt("nostatus"):
            lines.append("HTTP/1.0 %d %s" % (code, "Partial Content" if code == 206 else "OK"))
        lines.append("Server: fault")
        lines.append("Content-Type: %s" % opt("type", "application/octet-stream"))
        if opt("length") is not None:
            lines.append("Content-Length: %s" % opt("length"))
        elif not opt("nolength"):
            lines.append("Content-Length: %d" % length)
        if code == 206:
            lines.append("Content-Range: bytes %d-%d/%d" % (body_start, end, size))
        if opt("disp"):
            lines.append('Content-Disposition: attachment; filename="%s"' % opt("disp"))
        big = int(opt("bigheader", "0"))
        n = 0
        while n < big:
            line = "X-Filler-%d: %s" % (n, "f" * 60)
            lines.append(line)
            n += len(line) + 2
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")
        if opt("split"):
            cut = len(head) // 2
            if not send_all(conn, head[:cut]):
                return
            time.sleep(0.2)
            if not send_all(conn, head[cut:]):
                return
        elif opt("splitblank"):
            if not send_all(conn, head[:-2]):
                return
            time.sleep(0.2)
            if not send_all(conn, head[-2:]):
                return
        elif not send_all(conn, head):
            return
        cut_after = opt("close")
        stall_after = opt("stall")
        reset_after = opt("reset")
        todo = length
        if cut_after is not None:
            todo = min(todo, int(cut_after))
        if reset_after is not None:
            todo = min(todo, int(reset_after))
        if stall_after is not None:
            todo = min(todo, int(stall_after))
        slow = opt("slow")
        pos = body_start
        step = 16384 if slow else 262144
        while todo > 0:
            n = min(step, todo)
            if not send_all(conn, pattern(pos, n)):
                return
            pos += n
            todo -= n
            if slow:
                time.sleep(int(slow) / 1000.0)
        if reset_after is not None:
            # Let the bytes sent reach the peer, then abort: the close sends a reset instead of a FIN.
            time.sleep(0.2)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            return
        if stall_after is not None and cut_after is None:
            conn.settimeout(60)
            try:
                while conn.recv(4096):
                    pass
            except OSError:
                pass
    finally:
        with lock:
            open_by_path[key] -= 1


def serve_page(conn, path, q):
    to = q.get("to", [""])[0]
    parts = path.split("/")
    if parts[1] in ("pagemeta", "pagelink") and len(parts) > 2:
        to = "/data/" + parts[2]
        path = "/page/" + parts[1][4:]
    if path == "/page/meta":
        body = ('<html><head><meta http-equiv="refresh" content="0; url=%s"></head>'
                '<body>Your download starts in a moment.</body></html>' % to)
    elif path == "/page/link":
        body = '<html><body><p>Get the file <a href="%s">here</a>.</p></body></html>' % to
    else:
        body = "<html><body><p>Nothing to see here.</p></body></html>"
    reply_simple(conn, 200, "OK", body.encode("latin-1"), "text/html; charset=iso-8859-1")


def handle(conn):
    try:
        req = parse_request(conn)
        if req is None:
            return
        method, target, headers, head = req
        with lock:
            served[0] += 1
            request_log.append(head)
        url = urllib.parse.urlsplit(target)
        path = url.path
        q = urllib.parse.parse_qs(url.query)
        if path.startswith("/data/"):
            serve_data(conn, path, q, headers, target)
        elif path.startswith("/page"):
            serve_page(conn, path, q)
        elif path == "/redirect":
            code = int(q.get("code", ["302"])[0])
            extra = ("Location: %s\r\n" % q["to"][0]) if "to" in q else ""
            reply_simple(conn, code, "Moved", b"moved", extra=extra)
        elif path == "/count":
            with lock:
                n = served[0] - 1
                served[0] = 0
            reply_simple(conn, 200, "OK", str(n).encode(), "text/plain")
        elif path == "/log":
            with lock:
                text = "\n\n".join(request_log[:-1])
                del request_log[:]
            reply_simple(conn, 200, "OK", text.encode("latin-1"), "text/plain")
        else:
            reply_simple(conn, 404, "Not Found", b"not found")
    except OSError:
        pass
    finally:
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        conn.close()


def main():
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(64)
    print(srv.getsockname()[1], flush=True)
    sys.stdout.close()
    while True:
        conn, _ = srv.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
