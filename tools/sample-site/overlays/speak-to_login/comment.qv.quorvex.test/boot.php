{"info": "", "data": {"act": "to_login"}}
