"""A headless LibreOffice of the tests' own: a profile and a shared
extension folder in a temporary directory, the Quorvex extension installed
there with unopkg, soffice started on a pipe and driven through Python UNO.

Runs under Debian's /usr/bin/python3, which has the uno module
(python3-uno). Every wait is bounded; the office is killed, with its whole
process group, when the session ends.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

SKIPPED = 77

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:  # not Debian's python3, or no python3-uno
    uno = None

START_SECONDS = 90
INSTALL_SECONDS = 180


class Unavailable(Exception):
    """This machine cannot run the office: the test is skipped."""


def find_program(name):
    for folder in ("/usr/lib/libreoffice/program", "/usr/bin"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return shutil.which(name)


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def property_values(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


class CalcSession:
    """with CalcSession(oxt) as calc: calc.desktop, calc.load(path), ..."""

    def __init__(self, oxt):
        if uno is None:
            raise Unavailable("no Python UNO (python3-uno) in %s" % sys.executable)
        self.soffice = find_program("soffice")
        self.unopkg = find_program("unopkg")
        if not self.soffice or not self.unopkg:
            raise Unavailable("no soffice or unopkg (libreoffice-calc-nogui)")
        self.oxt = oxt
        self.folder = tempfile.mkdtemp(prefix="quorvex-calc-")
        self.process = None
        self.desktop = None

    def environment_options(self):
        # The profile and the shared extensions of this session only.
        return ["-env:UserInstallation=" + file_url(os.path.join(self.folder, "profile")),
                "-env:UNO_SHARED_PACKAGES_CACHE=" + file_url(os.path.join(self.folder, "shared"))]

    def install(self):
        command = [self.unopkg, "add", "--shared", "--suppress-license", self.oxt] + self.environment_options()
        try:
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=INSTALL_SECONDS, start_new_session=True)
        except subprocess.TimeoutExpired:
            raise Unavailable("unopkg add did not finish in %d s" % INSTALL_SECONDS)
        if run.returncode != 0:
            raise RuntimeError("unopkg add %s failed (%d):\n%s" % (self.oxt, run.returncode, run.stdout))
        return run.stdout

    def start(self):
        pipe = "quorvex-test-" + uuid.uuid4().hex
        command = [self.soffice, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
                   "--nolockcheck", "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe]
        command += self.environment_options()
        log = open(os.path.join(self.folder, "soffice.log"), "w")
        self.process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if self.process.poll() is not None:
                    raise Unavailable("soffice ended with status %d before accepting a connection: %s"
                                      % (self.process.returncode, self.log_tail()))
                if time.monotonic() > deadline:
                    raise Unavailable("soffice did not accept a connection in %d s" % START_SECONDS)
                time.sleep(0.5)
        self.context = context
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def log_tail(self):
        try:
            with open(os.path.join(self.folder, "soffice.log")) as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def load(self, path, **options):
        return self.desktop.loadComponentFromURL(file_url(path), "_blank", 0,
                                                 property_values(Hidden=True, **options))

    def new_spreadsheet(self):
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                 property_values(Hidden=True))

    def stop(self):
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:  # the bridge goes away as the office ends
                pass
            self.desktop = None
        if self.process is not None:
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                pass
            self.kill_group()
            self.process.wait(timeout=20)
            self.process = None

    def kill_group(self):
        # The office's own processes (oosplash starts soffice.bin) share
        # the process group of the one started here.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def __enter__(self):
        try:
            self.install()
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        try:
            self.stop()
        finally:
            if self.process is not None:
                self.kill_group()
            shutil.rmtree(self.folder, ignore_errors=True)

    def __exit__(self, *exc):
        self.close()
        return False
