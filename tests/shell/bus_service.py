"""What the stand-in services of the desktop tests share: serving one object under a well-known
name on the session bus named by DBUS_SESSION_BUS_ADDRESS until SIGTERM."""
import signal

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


def serve(name, make_object, on_usr1=None, on_usr2=None):
    """Owns `name` with the object `make_object(bus)` makes, prints "ready" and serves until
    SIGTERM; SIGUSR1 and SIGUSR2 call `on_usr1(object)` and `on_usr2(object)` when given.
    Returns the exit status."""
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    served = make_object(bus)
    owned = dbus.service.BusName(name, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    if on_usr1 is not None:
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1,
                             lambda: on_usr1(served) or True)
    if on_usr2 is not None:
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2,
                             lambda: on_usr2(served) or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    print("ready", flush=True)
    loop.run()
    del owned
    return 0
