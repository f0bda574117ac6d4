"""A speech server for Orca that says nothing. Orca writes every utterance
to its debug log ("SPEECH OUTPUT: ...") before it hands it to the server;
the server only flushes that log, so that the test reads each utterance as
soon as it is spoken. No speech service or sound device is needed."""
from orca import debug, speechserver


def _flush():
    if debug.debugFile:
        debug.debugFile.flush()


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        _flush()

    def speakCharacter(self, character, acss=None):
        _flush()

    def speakKeyEvent(self, event, acss=None):
        _flush()

    def sayAll(self, utteranceIterator, progressCallback):
        for _context, _acss in utteranceIterator:
            pass
        _flush()

    def stop(self):
        pass

    def shutdown(self):
        pass
