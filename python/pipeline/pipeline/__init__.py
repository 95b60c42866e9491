"""Stand-in for the lesson-generation pipeline: speaks the daemon protocol
and builds lessons offline (see daemon.py)."""
