#!/usr/bin/python3
"""The world index tests' web host: https on the loopback address, on a free port it prints as "port N".

Usage: world_server.py FOLDER CERTIFICATE KEY LIFETIME_SECONDS

Serves FOLDER's files, and each one in a hostile way below a prefix:
  /stall/NAME      the headers and a few bytes, then nothing: a server that stalls
  /cut/NAME        the whole length announced, half the bytes sent, then the connection closed
  /elsewhere/NAME  a redirect to another host's address
  /unsized/NAME    the file with no length announced, ended by closing the connection
It stops by itself after LIFETIME_SECONDS, or as soon as its standard input closes (the test that started it is
gone), so it never outlives the test.
"""
import http.server
import os
import ssl
import sys
import threading
import time

STALL_BYTES = 16


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0].lstrip("/")
        mode, _, name = path.partition("/")
        if mode not in ("stall", "cut", "elsewhere", "unsized"):
            mode, name = "", path
        if name.startswith(".") or "/" in name or not name:
            return self.send_error(404)
        if mode == "elsewhere":
            self.send_response(302)
            self.send_header("Location", "https://127.0.0.2:9/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        try:
            with open(os.path.join(FOLDER, name), "rb") as file:
                body = file.read()
        except OSError:
            return self.send_error(404)
        self.send_response(200)
        if mode == "unsized":
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if mode == "stall":
            self.wfile.write(body[:STALL_BYTES])
            self.wfile.flush()
            time.sleep(LIFETIME)
        elif mode == "cut":
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
        else:
            self.wfile.write(body)


def stop_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    FOLDER, certificate, key, LIFETIME = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    threading.Timer(LIFETIME, lambda: os._exit(0)).start()
    print("port", server.server_address[1], flush=True)
    server.serve_forever()
