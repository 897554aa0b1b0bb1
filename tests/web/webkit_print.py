#!/usr/bin/python3
# Prints a page as WebKitGTK's own print operation prints it (WebKitWebDriver has no print
# command): loads the address in a WebKitWebView on the X server in DISPLAY, waits until the
# page says it is ready, and prints it through GTK's "Print to File" printer into a PDF.
#
# Usage: webkit_print.py URL OUTPUT.pdf PAPER
#   PAPER: the paper the print is given, as GTK names it (iso_a4, na_letter, ...): the paper
#   a printer's default would put in the dialog.
# Prints one line of JSON: what the page had on screen when it printed (its ready flag and the
# number of sheet pages it shows), or the error.
import json
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main():
    url, output, paper = sys.argv[1:4]
    window = Gtk.OffscreenWindow()
    view = WebKit2.WebView()
    window.add(view)
    window.set_default_size(1024, 768)
    window.show_all()
    result = {}
    loop = GLib.MainLoop()

    def finish(error=None):
        if error:
            result['error'] = error
        loop.quit()

    def asked(view, task):
        try:
            value = view.evaluate_javascript_finish(task)
            return json.loads(value.to_json(0))
        except GLib.Error as error:
            finish(f'script: {error.message}')
            return None

    def print_now():
        settings = Gtk.PrintSettings()
        settings.set_printer('Print to File')
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, 'pdf')
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(output, None))
        setup = Gtk.PageSetup()
        setup.set_paper_size(Gtk.PaperSize.new(paper))
        setup.set_top_margin(0, Gtk.Unit.MM)
        setup.set_bottom_margin(0, Gtk.Unit.MM)
        setup.set_left_margin(0, Gtk.Unit.MM)
        setup.set_right_margin(0, Gtk.Unit.MM)
        operation = WebKit2.PrintOperation.new(view)
        operation.set_print_settings(settings)
        operation.set_page_setup(setup)
        operation.connect('finished', lambda *_: finish())
        operation.connect('failed', lambda _op, error: finish(f'print: {error.message}'))
        operation.print_()

    polls = [0]

    def poll():
        script = ('JSON.stringify({ ready: document.documentElement.dataset.ready === "1",'
                  ' pages: document.querySelectorAll("#sheetPages .sheetPage").length })')

        def answered(view, task):
            value = asked(view, task)
            if value is None:
                return
            state = json.loads(value)
            if state['ready']:
                result.update(state)
                # The page draws its sheet before it says it is ready: print once the loop is
                # idle again.
                GLib.idle_add(lambda: (print_now(), False)[1])
            elif polls[0] > 200:
                finish('the page never said it was ready')
            else:
                polls[0] += 1
                GLib.timeout_add(50, lambda: (poll(), False)[1])

        view.evaluate_javascript(script, -1, None, None, None, answered)

    def changed(view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            poll()

    view.connect('load-changed', changed)
    view.connect('load-failed', lambda _v, _e, _u, error: finish(f'load: {error.message}') or True)
    GLib.timeout_add_seconds(60, lambda: (finish('no print within a minute'), False)[1])
    view.load_uri(url)
    loop.run()
    print(json.dumps(result))
    return 1 if 'error' in result else 0


if __name__ == '__main__':
    sys.exit(main())
