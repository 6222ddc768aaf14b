#!/usr/bin/python3
"""A stand-in StatusNotifierItem host for the desktop tests: the org.kde.StatusNotifierWatcher
service a panel such as KDE Plasma's serves, with a host registered, on the session bus named by
DBUS_SESSION_BUS_ADDRESS.

Qt reads IsStatusNotifierHostRegistered through QDBusInterface, which finds properties in the
introspection data, so the service describes its properties there (python-dbus's own
introspection lists only methods and signals) and answers org.freedesktop.DBus.Properties.

It prints "ready" once it owns its name, then "item SERVICE PATH" for each item registered. On
SIGUSR1 its host goes away (the property turns false and StatusNotifierHostUnregistered is sent),
as when a panel quits but the watcher stays. On SIGUSR2 it falls silent, as a panel that hangs:
its host goes away as on SIGUSR1 and it answers no call from then on (the calls stay unanswered
until the caller gives up); the next SIGUSR2 brings it back, answering, with its host
(StatusNotifierHostRegistered). With --silent it starts silent. SIGTERM ends it.
"""
import sys

import dbus
import dbus.service

from bus_service import serve

WATCHER = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
PROPERTIES = "org.freedesktop.DBus.Properties"
ITEM_PATH = "/StatusNotifierItem"

INTROSPECTION = f"""<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="{WATCHER}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="{PROPERTIES}">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="values" type="a{{sv}}" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="data" type="s" direction="out"/></method>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.items = []
        self.host = True
        self.silent = False

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s",
                         async_callbacks=("reply", "error"))
    def Introspect(self, reply, error):
        self.answer(reply, lambda: INTROSPECTION)

    def answer(self, reply, value):
        """Replies with value() unless the watcher is silent (the call then stays unanswered)."""
        if not self.silent:
            reply(value())

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(self.host),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply, error):
        if self.silent:
            return
        if interface != WATCHER or name not in self.properties():
            error(dbus.exceptions.DBusException(f"no property {interface}.{name}",
                                                name="org.freedesktop.DBus.Error.InvalidArgs"))
            return
        reply(self.properties()[name])

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}",
                         async_callbacks=("reply", "error"))
    def GetAll(self, interface, reply, error):
        self.answer(reply, lambda: self.properties() if interface == WATCHER else {})

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def RegisterStatusNotifierItem(self, service, reply, error, sender=None):
        if self.silent:
            return
        # A bus name (the item at the usual path) or, as some programs send, the path alone.
        name, path = (sender, service) if service.startswith("/") else (service, ITEM_PATH)
        self.items.append(name + path)
        print("item", name, path, flush=True)
        self.StatusNotifierItemRegistered(name + path)
        reply()

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER)
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(WATCHER)
    def StatusNotifierHostUnregistered(self):
        pass

    def drop_host(self):
        self.host = False
        self.StatusNotifierHostUnregistered()

    def toggle_silence(self):
        if self.silent:
            self.silent = False
            self.host = True
            self.StatusNotifierHostRegistered()
        else:
            self.drop_host()
            self.silent = True


def main():
    silent = "--silent" in sys.argv[1:]

    def make(bus):
        watcher = Watcher(bus)
        watcher.silent = silent
        return watcher

    return serve(WATCHER, make, on_usr1=Watcher.drop_host, on_usr2=Watcher.toggle_silence)


if __name__ == "__main__":
    sys.exit(main())
