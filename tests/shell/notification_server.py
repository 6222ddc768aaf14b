#!/usr/bin/python3
"""A stand-in freedesktop notification service for the reminder's tests: org.freedesktop.Notifications
on the session bus named by DBUS_SESSION_BUS_ADDRESS, as a desktop's notification daemon serves it.

It records every Notify call and numbers the notifications from 1. The test reads what it recorded
and makes it act through a control interface on the same object: Calls() gives the calls as JSON
(a list of objects with app_name, replaces_id, app_icon, summary, body, actions, expire_timeout and
the id given), Invoke(id, key) emits ActionInvoked(id, key) as a click on an action does. It prints
"ready" once it owns its name; SIGTERM ends it.
"""
import json
import sys

import dbus
import dbus.service

from bus_service import serve

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "org.vocabrix.test.NotificationServer"


class Server(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.calls = []

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        number = len(self.calls) + 1
        self.calls.append({
            "app_name": str(app_name), "replaces_id": int(replaces_id),
            "app_icon": str(app_icon), "summary": str(summary), "body": str(body),
            "actions": [str(a) for a in actions], "expire_timeout": int(timeout), "id": number,
        })
        return dbus.UInt32(number)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, number):
        pass

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "vocabrix tests", "1", "1.2")

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, number, key):
        pass

    @dbus.service.method(CONTROL, out_signature="s")
    def Calls(self):
        return json.dumps(self.calls, ensure_ascii=False)

    @dbus.service.method(CONTROL, in_signature="us")
    def Invoke(self, number, key):
        self.ActionInvoked(number, key)


def main():
    return serve(NAME, Server)


if __name__ == "__main__":
    sys.exit(main())
