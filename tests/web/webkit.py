# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""WebKitGTK for the browser tests, through its own GObject API: one browser on a profile folder
(its website data and caches kept there, so that IndexedDB, localStorage, the service worker and
its caches outlive the browser), one window whose tabs are web views, the tab in front alone
shown (a tab behind draws nothing, as in a browser). Commands come as JSON lines on the standard
input and are answered as JSON lines on the standard output (tests/web/webkit.mjs speaks to it).
Input comes as X events from xdotool on the display the browser runs on, as a user's does."""
import base64
import json
import os
import subprocess
import sys
import tempfile

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

profile, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
manager = WebKit2.WebsiteDataManager(base_data_directory=os.path.join(profile, "data"),
                                     base_cache_directory=os.path.join(profile, "cache"))
context = WebKit2.WebContext.new_with_website_data_manager(manager)

# Each tab's input counted as the page takes it (the last event of a click, of a key), in the
# page's own world before any of its scripts: a command that gives input ends once the page has
# taken it. (WebKit queues a view's mouse events apart from its keys: a key pressed after a click
# may otherwise reach the page before the click's end.)
counter = """(() => {
  if (window.brvInput)
    return;
  const seen = { pointerdown: 0, pointerup: 0, keyup: 0 };
  const waiting = [];
  for (const type of Object.keys(seen))
    window.addEventListener(type, (event) => {
      if (!event.isTrusted)
        return;
      seen[type]++;
      for (const w of waiting.splice(0))
        if (seen[w.type] > w.count) w.resolve(); else waiting.push(w);
    }, true);
  Object.defineProperty(window, "brvInput", { value: {
    seen,
    after: (type, count) => seen[type] > count ? Promise.resolve()
      : new Promise((resolve) => waiting.push({ type, count, resolve })),
  } });
})();"""

window = Gtk.Window()
window.set_decorated(False)
window.set_default_size(width, height)
window.set_resizable(False)
window.move(0, 0)
tabs = Gtk.Stack()
window.add(tabs)
window.show_all()
pages = {}


def answer(number, value=None, error=None):
    sys.stdout.write(json.dumps({"id": number, "value": value, "error": error}) + "\n")
    sys.stdout.flush()


# Something that happened in the browser, for the test's output.
def event(text):
    sys.stdout.write(json.dumps({"event": text}) + "\n")
    sys.stdout.flush()


def front(page):
    tabs.set_visible_child(page.view)
    window.get_window().focus(0)  # the X keyboard focus (there is no window manager)
    page.view.grab_focus()


class Page:
    def __init__(self, number):
        self.number = number
        self.content = WebKit2.UserContentManager()
        self.content.add_script(WebKit2.UserScript(
            counter, WebKit2.UserContentInjectedFrames.TOP_FRAME,
            WebKit2.UserScriptInjectionTime.START, None, None))
        self.view = WebKit2.WebView(web_context=context, user_content_manager=self.content)
        # As on an iPad, no media element plays before a gesture. (WebKitGTK applies no such rule
        # to Web Audio, whatever its settings and autoplay policy: an audio context runs without
        # a gesture here.)
        self.view.get_settings().set_property("media-playback-requires-user-gesture", True)
        self.loading = None  # the command waiting for the page's load
        self.evaluating = set()  # the commands waiting for a script run in the page
        self.picker = None  # a file picker the page opened, waiting for its files
        self.choosing = None  # the files to choose, and the command that gave them
        self.crashes = 0  # how many times the tab's web process ended of itself
        self.blank = False  # its process ended, and it was not loaded again
        self.view.connect("load-changed", self.load_changed)
        self.view.connect("load-failed", self.load_failed)
        self.view.connect("run-file-chooser", self.file_chooser)
        # A right click is the game's own: no menu of the browser's over the page.
        self.view.connect("context-menu", lambda *args: True)
        self.view.connect("web-process-terminated", self.terminated)
        tabs.add(self.view)
        self.view.show()
        front(self)

    def load_changed(self, view, event):
        # A script run in the document that another replaces is given no answer by WebKit.
        if event == WebKit2.LoadEvent.COMMITTED:
            for number in self.evaluating:
                answer(number, error="the page loaded another document")
            self.evaluating.clear()
        if event == WebKit2.LoadEvent.FINISHED and self.loading is not None:
            number, self.loading = self.loading, None
            answer(number)

    def load_failed(self, view, event, uri, error):
        # A load that the page replaced by another (it loads again at once) is no failure.
        cancelled = error.matches(WebKit2.NetworkError.quark(), WebKit2.NetworkError.CANCELLED)
        if self.loading is not None and not cancelled:
            number, self.loading = self.loading, None
            answer(number, error=f"{uri}: {error.message}")
        return False

    # WebKitGTK 2.50's JavaScriptCore now and then crashes a page's process on a loaded machine
    # (a segfault inside libjavascriptcoregtk, whatever the page runs). Safari loads such a tab
    # again, and so does this browser, told on its output; a tab that crashes again is left
    # blank, and the test fails on it.
    def terminated(self, view, reason):
        if reason == WebKit2.WebProcessTerminationReason.TERMINATED_BY_API:
            return
        self.crashes += 1
        again = self.crashes == 1 and view.get_uri()
        event(f"the web process of tab {self.number} ended ({reason.value_nick})" +
              (", the tab loaded again" if again else ""))
        for number in self.evaluating:
            answer(number, error="the web process ended")
        self.evaluating.clear()
        self.blank = not again
        if again:
            view.reload()

    def file_chooser(self, view, request):
        self.picker = request
        self.choose()
        return True

    # Chooses the files once both the picker and the files are there.
    def choose(self):
        if self.picker and self.choosing:
            (number, files), self.choosing = self.choosing, None
            self.picker.select_files(files)
            self.picker = None
            answer(number)


def evaluate(page, number, body):
    if page.blank:
        answer(number, error=f"the web process of tab {page.number} ended, {page.crashes} times")
        return
    page.evaluating.add(number)

    def done(view, result):
        if number not in page.evaluating:
            return  # answered as its document went
        page.evaluating.discard(number)
        try:
            value = view.call_async_javascript_function_finish(result)
            answer(number, None if value.is_undefined() else json.loads(value.to_json(0)))
        except GLib.Error as error:
            answer(number, error=f"{error.message} (in {view.get_uri()})")
    page.view.call_async_javascript_function(body, -1, None, None, None, None, done)


def snapshot(page, number):
    def done(view, result):
        try:
            surface = view.get_snapshot_finish(result)
            with tempfile.NamedTemporaryFile(suffix=".png") as png:
                surface.write_to_png(png.name)
                answer(number, base64.b64encode(png.read()).decode())
        except GLib.Error as error:
            answer(number, error=error.message)
    page.view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE, WebKit2.SnapshotOptions.NONE, None,
                           done)


# xdotool run on the tab in front; answered once it has sent its events (the main loop runs
# meanwhile, taking them).
def xdotool(page, number, args):
    if tabs.get_visible_child() is not page.view:
        answer(number, error="input to a tab behind another")
        return
    front(page)
    # The X server has the focus asked for before xdotool's events come (GDK sends its requests
    # later, with its next drawing).
    window.get_display().sync()
    run = subprocess.Popen(["xdotool", *args], stderr=subprocess.PIPE)

    def ended(pid, status):
        problem = run.stderr.read().decode().strip()
        run.stderr.close()
        run.wait()
        answer(number, error=f"xdotool {' '.join(args)}: {problem}" if status else None)
    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, run.pid, ended)


def command(line):
    message = json.loads(line)
    number, name, args = message["id"], message["command"], message.get("args", {})
    page = pages.get(args.get("page"))
    if name == "newPage":
        pages[number] = Page(number)
        answer(number, number)
    elif name == "addScript":
        page.content.add_script(WebKit2.UserScript(
            args["source"], WebKit2.UserContentInjectedFrames.ALL_FRAMES,
            WebKit2.UserScriptInjectionTime.START, None, None))
        answer(number)
    elif name == "goto":
        page.loading, page.blank = number, False
        page.view.load_uri(args["url"])
    elif name == "reload":
        page.loading, page.blank = number, False
        page.view.reload()
    elif name == "evaluate":
        evaluate(page, number, args["body"])
    elif name == "screenshot":
        snapshot(page, number)
    elif name == "front":
        front(page)
        answer(number)
    elif name == "xdotool":
        xdotool(page, number, args["args"])
    elif name == "choose":
        page.choosing = (number, args["files"])
        page.choose()
    elif name == "closePage":
        tabs.remove(page.view)
        page.view.destroy()
        del pages[args["page"]]
        if pages:
            front(pages[max(pages)])
        answer(number)
    elif name == "quit":
        for page in pages.values():
            page.view.destroy()
        pages.clear()
        answer(number)
        Gtk.main_quit()
    else:
        answer(number, error=f"no command {name}")


# The commands read as they come, each whole line at once (several may come in one read).
unread = b""


def readable(source, condition):
    global unread
    chunk = os.read(source, 1 << 16)
    if not chunk:
        Gtk.main_quit()
        return False
    *lines, unread = (unread + chunk).split(b"\n")
    for line in lines:
        try:
            command(line)
        except Exception as error:  # noqa: BLE001 (told to the test, which fails with it)
            answer(json.loads(line)["id"], error=f"{type(error).__name__}: {error}")
    return True


GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, readable)
Gtk.main()
