"""A private Wine for one test: its own X server (Xvfb picks a free display), its own
WINEPREFIX and its own wineserver, started once and stopped at the end. Every process it
starts is ended by its id."""
import os
import pathlib
import shutil
import subprocess
import tempfile


class WineSession:
    def __init__(self, dpi=96, screen='1600x1400x24'):
        self.dpi = dpi
        self.screen = screen
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix='citac-wine-'))
        self.xvfb = None
        self.server = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0',
                                      self.screen, '-nolisten', 'tcp'], pass_fds=[write_end],
                                     stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise SystemExit('FAIL: Xvfb did not start')
        self.env = dict(os.environ, DISPLAY=':' + number, WINEPREFIX=str(self.folder / 'prefix'),
                        WINEDEBUG='-all', WINEARCH='win64',
                        # No Mono or Gecko: nothing here needs them, and their install asks.
                        WINEDLLOVERRIDES='mscoree,mshtml=')
        self.env.pop('WINESERVER', None)
        (self.folder / 'prefix').mkdir()
        # One wineserver for the whole test, kept running between programs.
        self.server = subprocess.Popen(['wineserver', '-p', '-f'], env=self.env)
        self.run(['wineboot', '-i'])
        if self.dpi != 96:
            self.wine('reg', 'add', r'HKCU\Control Panel\Desktop', '/v', 'LogPixels', '/t',
                      'REG_DWORD', '/d', str(self.dpi), '/f')
        return self

    def __exit__(self, *_):
        if self.server:
            subprocess.run(['wineserver', '-k'], env=self.env, check=False)
            try:
                self.server.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, command, timeout=180, **options):
        return subprocess.run(command, env=self.env, timeout=timeout, check=True, **options)

    def wine(self, *arguments, timeout=180):
        return self.run(['wine', *arguments], timeout=timeout, stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL)

    @staticmethod
    def path(unix_path):
        """The path as a Windows program names it: drive Z: is the root."""
        return 'Z:' + str(pathlib.Path(unix_path).resolve()).replace('/', '\\')

    def probe(self, probe_exe, program, out_folder, *steps, timeout=180, quiet=False):
        """Runs the probe on the program; returns its lines, which it prints unless quiet."""
        result = subprocess.run(['wine', str(probe_exe), self.path(program), self.path(out_folder),
                                 *steps], env=self.env, timeout=timeout, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, check=False)
        lines = result.stdout.decode('utf-8', 'replace').splitlines()
        for line in lines if not quiet else []:
            print('  probe:', line)
        if result.returncode != 0:
            raise SystemExit(f'FAIL: the probe ended with {result.returncode}')
        return lines
