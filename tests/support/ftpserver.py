#!/usr/bin/python3
"""FTP server for the tests (pyftpdlib) on 127.0.0.1.

Users: anonymous (read only), "tester" / "secret" (full rights), "quick", which is logged in straight
after USER (230 without PASS), and "marks" / "p@ss:%41" (read only; a password holding URL syntax). Options:
  --max-cons-per-ip N   refuse further logins from one address ("421 Too many connections ...")
  --size-in-150         RETR's preliminary reply is a 150 ending with "(N bytes)", as many servers send it
  --no-size             SIZE is not understood (502), so a client learns no size at all
A user name of the form NAME@HOST logs in as NAME, as an FTP proxy that takes the target in the user name
would pass it on (the host is only logged).
"""
import argparse
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
from pyftpdlib import ioloop as _ioloop

_plain_del_channel = _ioloop.AsyncChat.del_channel


def _del_channel(self, map=None):
    # Only the channel that owns a descriptor takes it out of the poller. Without this, the active-mode
    # connector closed after its socket went to the data handler unregisters whatever connection got the
    # same descriptor number since: that connection is never served again.
    if self._fileno is not None and self.ioloop.socket_map.get(self._fileno) is not self:
        return
    _plain_del_channel(self, map)


_ioloop.AsyncChat.del_channel = _del_channel


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0, help="0: a free port chosen by the system")
    ap.add_argument("--port-file", help="where to write the port once the server listens")
    ap.add_argument("--root", required=True)
    ap.add_argument("--passive", default="0-0")
    ap.add_argument("--max-cons-per-ip", type=int, default=0)
    ap.add_argument("--size-in-150", action="store_true")
    ap.add_argument("--no-size", action="store_true")
    args = ap.parse_args()

    auth = DummyAuthorizer()
    auth.add_user("tester", "secret", args.root, perm="elradfmwMT")
    auth.add_user("quick", "", args.root, perm="elr")
    auth.add_user("marks", "p@ss:%41", args.root, perm="elr")
    auth.add_anonymous(args.root, perm="elr")

    size_in_150 = args.size_in_150
    no_size = args.no_size

    class Handler(FTPHandler):
        authorizer = auth
        permit_foreign_addresses = False
        permit_privileged_ports = False
        _retr_size = None

        def ftp_USER(self, line):
            if "@" in line:
                line, _, host = line.partition("@")
                self.log("proxy login for host %s" % host)
            if line == "quick" and not self.authenticated:
                self.username = line
                self.handle_auth_success(auth.get_home_dir(line), "", "Login successful.")
                return
            return FTPHandler.ftp_USER(self, line)

        def ftp_SIZE(self, path):
            if no_size:
                self.respond("502 Command not implemented.")
                return
            return FTPHandler.ftp_SIZE(self, path)

        def ftp_RETR(self, file):
            try:
                self._retr_size = self.fs.getsize(file)
            except Exception:
                self._retr_size = None
            return FTPHandler.ftp_RETR(self, file)

        def respond(self, resp, logfun=None):
            if size_in_150 and resp[:4] in ("125 ", "150 ") and self._retr_size is not None:
                resp = "150 Opening BINARY mode data connection (%d bytes)." % self._retr_size
                self._retr_size = None
            if logfun is None:
                return FTPHandler.respond(self, resp)
            return FTPHandler.respond(self, resp, logfun=logfun)

    lo, hi = (int(x) for x in args.passive.split("-"))
    if lo and hi:
        Handler.passive_ports = range(lo, hi + 1)
    server_max_cons_per_ip = args.max_cons_per_ip
    Handler.banner = "Tarnwick test FTP server ready."
    server = FTPServer(("127.0.0.1", args.port), Handler)
    server.max_cons = 256
    server.max_cons_per_ip = server_max_cons_per_ip
    if args.port_file:
        # Written under another name and renamed, so that a reader never sees half of it.
        with open(args.port_file + ".tmp", "w") as f:
            f.write("%d\n" % server.socket.getsockname()[1])
        os.rename(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    os.umask(0o022)
    main()
